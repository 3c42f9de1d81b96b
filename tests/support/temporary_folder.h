#pragma once
// Fixture for tests that need files of their own.

#include <gtest/gtest.h>

#include <filesystem>

namespace tests::scanner {

// A fresh folder for the test's files, removed with everything in it when the test ends.
class TemporaryFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path folder_;
};

}  // namespace tests::scanner
