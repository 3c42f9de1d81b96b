/*
 * Checks the preferences store against real files: where they live, what reads give when a file is
 * missing or damaged, and what a write leaves behind. Tests often open a second store over the
 * same file, or look at the folder itself, to see what really reached the disk. Several depend on
 * POSIX behaviour such as permissions, resource limits and fork.
 */
#include "platform/prefs/preferences_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/log/log.h"
#include "tests/support/temporary_xdg_folders.h"

namespace platform::prefs {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file, so callers that
// care must check existence separately.
std::string read_text(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Creates the parent folders first, because a store that has written nothing may not have made
// them.
void write_text(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Every test runs with XDG_CONFIG_HOME pointing into a fresh temporary folder.
class PreferencesTest : public ::testing::Test {
 protected:
  varrowick::testing::TemporaryConfigFolder config_;
  // Must follow config_, from which it is initialised.
  const fs::path& folder_ = config_.path();
};

TEST_F(PreferencesTest, TheFileLivesInTheXdgConfigFolderElseInDotConfig) {
  EXPECT_EQ(default_preferences_file(), folder_ / "varrowick" / "preferences.json");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  ::setenv("HOME", folder_.c_str(), 1);
  // A relative XDG_CONFIG_HOME is ignored, and the path falls back to .config under HOME.
  EXPECT_EQ(default_preferences_file(), folder_ / ".config" / "varrowick" / "preferences.json");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(default_preferences_file(), folder_ / ".config" / "varrowick" / "preferences.json");
}

TEST_F(PreferencesTest, MissingFileReadsAsDefaults) {
  auto store = application_preferences();
  // Asking with both defaults shows that the answer really comes from the argument.
  EXPECT_TRUE(store.get_flag("signed", true));
  EXPECT_FALSE(store.get_flag("signed", false));
  EXPECT_EQ(store.get_text("name", "fallback"), "fallback");
  // Reading alone must not create the file.
  EXPECT_FALSE(fs::exists(store.file()));
}

TEST_F(PreferencesTest, StoredValuesSurviveANewStoreOverTheSameFile) {
  {
    auto store = application_preferences();
    store.set_flag("signed", true);
    store.set_text("name", " Ada Lovelace ");
    // An empty text is a stored value, while std::nullopt removes the key; the reads below tell
    // the two apart by their default.
    store.set_text("empty", "");
    store.set_text("gone", "soon");
    store.set_text("gone", std::nullopt);
  }
  // Nothing is carried over in memory, so these values come from the file. Each default differs
  // from the stored value, so a lost key would show.
  auto again = application_preferences();
  EXPECT_TRUE(again.get_flag("signed", false));
  EXPECT_EQ(again.get_text("name", ""), " Ada Lovelace ");
  EXPECT_EQ(again.get_text("empty", "default"), "");
  EXPECT_EQ(again.get_text("gone", "default"), "default");
  // A value of the other kind reads as the default.
  EXPECT_EQ(again.get_text("signed", "default"), "default");
  EXPECT_TRUE(again.get_flag("name", true));

  // The file is the user's alone and no temporary file is left behind.
  struct stat info {};
  ASSERT_EQ(::stat(again.file().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Counts the entries of the folder: one, the preferences file itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(again.file().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(PreferencesTest, CorruptFileReadsAsDefaultsAndIsKeptAside) {
  std::vector<std::string> warnings;
  log::ScopedSink sink([&](log::Level, std::string_view text) { warnings.emplace_back(text); });
  auto store = application_preferences();

  // Three ways to be broken: cut-off JSON, valid JSON that is not an object, and an empty file.
  for (const std::string& broken :
       {std::string("{\"signed\": tru"), std::string("[1, 2]"), std::string("")}) {
    write_text(store.file(), broken);
    // The first read moves the broken file aside; the second then finds no file and gives its
    // default without a warning. Hence three warnings for six reads.
    EXPECT_TRUE(store.get_flag("signed", true)) << broken;
    EXPECT_EQ(store.get_text("name", "d"), "d") << broken;
  }
  store.set_text("name", "new");
  EXPECT_EQ(store.get_text("name", ""), "new");

  // Every broken file is still there, each under its own name.
  EXPECT_EQ(read_text(store.file().string() + ".corrupt"), "{\"signed\": tru");
  EXPECT_EQ(read_text(store.file().string() + ".corrupt-2"), "[1, 2]");
  // Only existence is checked, as this file is empty and read_text would return the same for a
  // missing one.
  EXPECT_TRUE(fs::exists(store.file().string() + ".corrupt-3"));
  EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(PreferencesTest, FailedWriteLeavesTheEarlierFileAsItWas) {
  auto store = application_preferences();
  store.set_text("name", "kept");
  std::string before = read_text(store.file());

  // A file-size limit makes the next write fail, whoever runs the test.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error that the store can report.
  auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tight = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges. Eight spare
  // bytes are far too few for the 1000 characters written below.
  tight.rlim_cur = before.size() + 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  EXPECT_THROW(store.set_text("name", std::string(1000, 'x')), std::system_error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_EQ(read_text(store.file()), before);
  EXPECT_EQ(store.get_text("name", ""), "kept");
  // The failed write must not leave a partial temporary file next to the real one.
  EXPECT_EQ(std::distance(fs::directory_iterator(store.file().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(PreferencesTest, AFileThatCannotBeReadReadsAsDefaultsAndChangesFail) {
  std::vector<std::string> warnings;
  log::ScopedSink sink([&](log::Level, std::string_view text) { warnings.emplace_back(text); });
  auto store = application_preferences();
  fs::create_directories(store.file());  // a folder where the file should be

  EXPECT_TRUE(store.get_flag("signed", true));
  EXPECT_EQ(store.get_text("name", "d"), "d");
  // One warning for each read: unlike a corrupt file, the folder stays in place and is met again.
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings.front().find(store.file().string()), std::string::npos) << warnings.front();
  EXPECT_THROW(store.set_flag("signed", true), std::system_error);
  // The failed change must not have replaced the folder with a file.
  EXPECT_TRUE(fs::is_directory(store.file()));
}

TEST_F(PreferencesTest, ACorruptFileThatCannotBeKeptAsideReadsAsDefaultsAndIsNeverOverwritten) {
  log::ScopedSink quiet([](log::Level, std::string_view) {});
  auto store = application_preferences();
  write_text(store.file(), "{broken");
  const auto settings_folder = store.file().parent_path();
  // Without write permission on the folder, the broken file cannot be renamed and no new file can
  // be created beside it.
  fs::permissions(settings_folder, fs::perms::owner_read | fs::perms::owner_exec);
  // A user such as root can write regardless, and the condition under test cannot be set up.
  // Permissions are restored before skipping so that the temporary folder can be removed.
  if (::access(settings_folder.c_str(), W_OK) == 0) {
    fs::permissions(settings_folder, fs::perms::owner_all);
    GTEST_SKIP() << "this user writes into read-only folders";
  }
  EXPECT_TRUE(store.get_flag("signed", true));
  // Writing here would destroy the only copy of the broken content, so the change has to fail.
  EXPECT_THROW(store.set_flag("signed", true), std::system_error);
  fs::permissions(settings_folder, fs::perms::owner_all);
  EXPECT_EQ(read_text(store.file()), "{broken");
}

TEST_F(PreferencesTest, OpeningTheStoreRemovesOnlyItsOwnStaleTemporaryFiles) {
  auto store = application_preferences();
  store.set_text("name", "kept");
  const auto settings_folder = store.file().parent_path();
  const auto outside = folder_ / "outside.txt";
  write_text(outside, "outside");
  // Matches the store's own pattern: its file name, ".tmp-" and six characters. The next two
  // differ from it in one point each, a seven-character ending and another file's name.
  write_text(settings_folder / "preferences.json.tmp-a1B2c3", "{\"half");  // left by a crash
  write_text(settings_folder / "preferences.json.tmp-toolong", "not ours");
  write_text(settings_folder / "other.json.tmp-a1B2c3", "not ours");
  // The link and the folder have fitting names, so only their kind, not being regular files, can
  // save them.
  fs::create_symlink(outside, settings_folder / "preferences.json.tmp-link01");
  fs::create_directory(settings_folder / "preferences.json.tmp-fold01");

  // Opening the store is what triggers the removal; no read or write is needed.
  auto reopened = application_preferences();
  EXPECT_FALSE(fs::exists(settings_folder / "preferences.json.tmp-a1B2c3"));
  for (const char* kept : {"preferences.json.tmp-toolong", "other.json.tmp-a1B2c3",
                           "preferences.json.tmp-link01", "preferences.json.tmp-fold01"}) {
    // symlink_status looks at the link itself; plain exists would follow it and report on the
    // target.
    EXPECT_TRUE(fs::exists(fs::symlink_status(settings_folder / kept))) << kept;
  }
  EXPECT_EQ(read_text(outside), "outside");
  EXPECT_EQ(reopened.get_text("name", ""), "kept");
}

// Each process changes the file 40 times through its own store. If one wrote back contents read
// before the other's latest change, keys would vanish, so the 80 new keys and the earlier one must
// all be there at the end.
TEST_F(PreferencesTest, TwoProcessesChangingTheStoreAtOnceKeepEachOthersKeys) {
  constexpr int kKeysEach = 40;
  application_preferences().set_text("before", "yes");
  std::vector<pid_t> writers;
  for (const char* prefix : {"first-", "second-"}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      // An exception must not leave the child's block, or the child would carry on as a second
      // copy of the test program. It becomes exit status 1, and _exit ends the child without
      // running the parent's cleanup handlers.
      try {
        auto store = application_preferences();
        for (int i = 0; i < kKeysEach; ++i) {
          store.set_text(prefix + std::to_string(i), "v");
        }
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    writers.push_back(pid);
  }
  // Both writers must have finished before the file is judged. A child killed by a signal fails
  // the check too, since WIFEXITED is then false.
  for (pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto store = application_preferences();
  EXPECT_EQ(store.get_text("before", ""), "yes");
  for (const char* prefix : {"first-", "second-"}) {
    for (int i = 0; i < kKeysEach; ++i) {
      EXPECT_EQ(store.get_text(prefix + std::to_string(i), "lost"), "v") << prefix << i;
    }
  }
}

}  // namespace
}  // namespace platform::prefs
