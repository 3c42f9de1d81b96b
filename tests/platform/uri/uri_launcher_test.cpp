// Opening addresses: which addresses reach the opener, and the system's opener started directly with
// the address as one argument. Tests replace the opener or point it at stand-in programs, so no browser
// ever starts.

#include "platform/uri/uri_launcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "platform/uri/system_opener.h"

namespace platform::uri {
namespace {

namespace fs = std::filesystem;

// The opener and the log sink are replaced for as long as the fixture lives. The vectors are
// declared before opener_ and sink_ because members are destroyed in reverse order, so the
// callbacks go away before the vectors they write into.
class UriLauncherTest : public ::testing::Test {
 protected:
  std::vector<std::string> opened_;
  std::vector<std::string> warnings_;
  ScopedOpener opener_{[this](const std::string& address) { opened_.push_back(address); }};
  log::ScopedSink sink_{[this](log::Level level, std::string_view text) {
    if (level == log::Level::Warning) {
      warnings_.emplace_back(text);
    }
  }};
};

TEST_F(UriLauncherTest, WebAndMailAddressesReachTheOpenerUnchanged) {
  for (std::string address : {"https://varrowick.example/help?topic=a&b=c#top", "HTTP://Example.com",
                              "http://user@127.0.0.1:8080/", "mailto:stock@varrowick.example"}) {
    opened_.clear();
    EXPECT_TRUE(open_uri(address)) << address;
    EXPECT_EQ(opened_, std::vector<std::string>{address});
  }
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(UriLauncherTest, AnythingElseIsRefusedAndLogged) {
  // The list mixes other schemes, addresses without a scheme, web and mail addresses that lack a
  // host or recipient, and text with a space, a line break, non-ASCII bytes or more than 9000
  // characters.
  const std::vector<std::string> refused = {
      "",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "x-scheme-handler:run",
      "ftp://varrowick.example/",
      "varrowick.example/help",
      "/usr/bin/xterm",
      "-https://varrowick.example",
      "http:varrowick.example",
      "https://",
      "https://@/path",
      "mailto:",
      "https://varrowick.example/a b",
      "https://varrowick.example/\n--new-window",
      "https://varrowick.example/caf\xc3\xa9",
      "https://varrowick.example/" + std::string(9000, 'a'),
  };
  for (const auto& address : refused) {
    warnings_.clear();
    EXPECT_FALSE(open_uri(address)) << address;
    // Exactly one warning per address: silence and double logging both fail.
    EXPECT_EQ(warnings_.size(), 1u) << address;
  }
  // opened_ is not cleared in the loop, so a single address that slipped through in any round
  // fails here.
  EXPECT_TRUE(opened_.empty());
}

// A folder of stand-in opener programs that write the arguments they were given into a file.
class StandInOpeners : public ::testing::Test {
 protected:
  StandInOpeners()
      : folder_(fs::temp_directory_path() /
                ("varrowick-uri-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // The name holds the process id and the test name, which keeps parallel test processes apart.
    // A folder left by an earlier run with the same id is removed first, so no old args file can
    // be read.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "bin");
  }
  ~StandInOpeners() override { fs::remove_all(folder_); }

  // printf repeats its format for each argument, which gives one line per value. The script writes
  // to args.tmp and then renames it, so a reader that sees args sees all of it.
  void install(const std::string& program) {
    auto path = folder_ / "bin" / program;
    // The stream is a temporary and closes at the end of this statement, so the script is complete
    // before it is made executable and started.
    std::ofstream(path) << "#!/bin/sh\n"
                        << "printf '%s\\n' \"$0\" \"$#\" \"$@\" > \"" << (folder_ / "args.tmp").string()
                        << "\"\n"
                        << "mv \"" << (folder_ / "args.tmp").string() << "\" \""
                        << (folder_ / "args").string() << "\"\n";
    fs::permissions(path, fs::perms::owner_all);
  }

  // The lines the stand-in wrote: its path, its argument count, then each argument.
  std::vector<std::string> seen_arguments() {
    auto file = folder_ / "args";
    for (int i = 0; i < 500 && !fs::exists(file); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  fs::path folder_;
  std::vector<std::string> warnings_;
  // Unlike the sink of the other fixture, this one keeps messages of every level.
  log::ScopedSink sink_{[this](log::Level, std::string_view text) { warnings_.emplace_back(text); }};
};

TEST_F(StandInOpeners, TheOpenerIsStartedDirectlyWithTheAddressAsOneArgument) {
  // With both programs present, the path checked below shows that xdg-open is preferred to gio.
  install("xdg-open");
  install("gio");
  // Text that a shell would split, expand or run stays one untouched argument.
  const std::string address =
      "https://varrowick.example/?q=$(touch " + (folder_ / "ran").string() + ");'\" *";
  // The search path splits into a relative entry, an empty one and the absolute bin folder; only
  // the last holds the programs.
  ASSERT_TRUE(start_system_opener(address, "relative/bin::" + (folder_ / "bin").string()));
  auto lines = seen_arguments();
  // Path, count and one address make three lines. A split address would give more, and the
  // assertion stops before the indexing below.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (folder_ / "bin" / "xdg-open").string());
  EXPECT_EQ(lines[1], "1");
  EXPECT_EQ(lines[2], address);
  // This file would exist only if something had run the touch command inside the address.
  EXPECT_FALSE(fs::exists(folder_ / "ran"));
}

TEST_F(StandInOpeners, WithoutXdgOpenGioOpensTheAddress) {
  install("gio");
  ASSERT_TRUE(start_system_opener("mailto:stock@varrowick.example", (folder_ / "bin").string()));
  EXPECT_EQ(seen_arguments(), (std::vector<std::string>{(folder_ / "bin" / "gio").string(), "2", "open",
                                                        "mailto:stock@varrowick.example"}));
}

TEST_F(StandInOpeners, WithoutAnOpenerNothingStartsAndItIsLogged) {
  // Programs in the current folder or a relative one are never taken.
  fs::create_directories(folder_ / "here");
  install("xdg-open");
  fs::copy_file(folder_ / "bin" / "xdg-open", folder_ / "here" / "xdg-open");
  auto previous = fs::current_path();
  // From here the empty entry and "." both lead to a folder that holds a runnable xdg-open, so the
  // refusal comes from the rule and not from a missing file.
  fs::current_path(folder_ / "here");
  bool started = start_system_opener("https://varrowick.example/", ":.:here:" + (folder_ / "empty").string());
  // Restored before the checks, since a failed assertion returns at once and the fixture then
  // removes the folder that was current.
  fs::current_path(previous);
  EXPECT_FALSE(started);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_.front().find("no program"), std::string::npos);
}

}  // namespace
}  // namespace platform::uri
