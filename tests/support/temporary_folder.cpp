/*
 * Makes an empty folder named after the test and the process id before each test, clearing
 * leftovers of that name, and removes it with its contents afterwards.
 */
#include "tests/support/temporary_folder.h"

#include <unistd.h>

#include <string>

namespace tests::scanner {

void TemporaryFolderTest::SetUp() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  folder_ = std::filesystem::temp_directory_path() /
            ("varrowick-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
}

void TemporaryFolderTest::TearDown() {
  std::filesystem::remove_all(folder_);
}

}  // namespace tests::scanner
