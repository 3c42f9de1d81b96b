#pragma once
// Fresh temporary folders, named after the running test, that stand in for the user's XDG folders while
// they live: TemporaryConfigFolder for XDG_CONFIG_HOME (the preferences), TemporaryDataFolder for
// XDG_DATA_HOME (the local data folder). When one goes, it takes its files with it and the variable gets
// its earlier value back, so a test run leaves the user's folders and /tmp as it found them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace varrowick::testing {

class TemporaryXdgFolder {
 public:
  // `variable` names the XDG folder; `kind` goes into the folder's name.
  TemporaryXdgFolder(const char* variable, const std::string& kind)
      : variable_(variable),
        path_(std::filesystem::temp_directory_path() /
              ("varrowick-" + kind + "-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    if (const char* previous = std::getenv(variable)) {
      previous_ = previous;
    }
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    ::setenv(variable, path_.c_str(), 1);
  }
  ~TemporaryXdgFolder() {
    remove();
    if (previous_) {
      ::setenv(variable_.c_str(), previous_->c_str(), 1);
    } else {
      ::unsetenv(variable_.c_str());
    }
  }
  TemporaryXdgFolder(const TemporaryXdgFolder&) = delete;
  TemporaryXdgFolder& operator=(const TemporaryXdgFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Removes the folder now: for the child process of a death test, which ends without destructors.
  void remove() const {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string variable_;
  std::optional<std::string> previous_;
  std::filesystem::path path_;
};

class TemporaryConfigFolder : public TemporaryXdgFolder {
 public:
  TemporaryConfigFolder() : TemporaryXdgFolder("XDG_CONFIG_HOME", "config") {}
};

class TemporaryDataFolder : public TemporaryXdgFolder {
 public:
  TemporaryDataFolder() : TemporaryXdgFolder("XDG_DATA_HOME", "data") {}
};

}  // namespace varrowick::testing
