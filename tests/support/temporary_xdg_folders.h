#pragma once
// A fresh temporary folder, named after the running test, that is the XDG config folder while it lives.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace varrowick::testing {

class TemporaryConfigFolder {
 public:
  TemporaryConfigFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("varrowick-config-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
  }
  ~TemporaryConfigFolder() { std::filesystem::remove_all(path_); }
  TemporaryConfigFolder(const TemporaryConfigFolder&) = delete;
  TemporaryConfigFolder& operator=(const TemporaryConfigFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace varrowick::testing
