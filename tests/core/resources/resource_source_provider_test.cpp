#include "core/resources/resource_source_provider.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "core/resources/application_images.h"

namespace varrowick {
namespace {

namespace fs = std::filesystem;
using platform::ui::EmbeddedImageSource;
using platform::ui::FileImageSource;
using platform::ui::UriImageSource;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string source_image(std::string_view name) {
  return read_file(fs::path(VARROWICK_SOURCE_DIR) / "core/resources/images" / name);
}

// Points XDG_DATA_HOME at a fresh temporary folder for the test's life.
class ResourceSourceProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("varrowick-images-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    data_home_ = root_ / "data";
    fs::create_directories(data_home_);
    if (const char* previous = std::getenv("XDG_DATA_HOME")) {
      previous_ = previous;
    }
    ::setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
  }
  void TearDown() override {
    if (previous_) {
      ::setenv("XDG_DATA_HOME", previous_->c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
    fs::remove_all(root_);
  }

  static ResourceSourceProvider provider(std::string source, bool use_local_copy) {
    ResourceSourceProvider made;
    made.SetSource(std::move(source));
    made.SetUseLocalCopy(use_local_copy);
    return made;
  }
  fs::path folder() const { return data_home_ / "varrowick"; }
  // Every file below the temporary root.
  std::size_t files_written() const {
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      count += entry.is_regular_file() ? 1 : 0;
    }
    return count;
  }

  fs::path root_;
  fs::path data_home_;
  std::optional<std::string> previous_;
};

TEST_F(ResourceSourceProviderTest, NoSourceGivesNoImageWhateverTheFlag) {
  ResourceSourceProvider fresh;
  EXPECT_EQ(fresh.Source(), "");
  EXPECT_FALSE(fresh.UseLocalCopy());
  EXPECT_EQ(fresh.ProvideSource({}), nullptr);
  EXPECT_EQ(provider("", true).ProvideSource({}), nullptr);
  EXPECT_EQ(files_written(), 0u);
}

TEST_F(ResourceSourceProviderTest, AnEmbeddedImageComesStraightFromTheSharedModule) {
  auto source =
      std::dynamic_pointer_cast<EmbeddedImageSource>(provider("items.png", false).ProvideSource({}));
  ASSERT_TRUE(source);
  EXPECT_EQ(source->module(), "Varrowick");
  EXPECT_EQ(source->resource_name(), "items.png");
  auto stream = source->open();
  ASSERT_TRUE(stream);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*stream), {}), source_image("items.png"));
  EXPECT_EQ(files_written(), 0u);
}

TEST_F(ResourceSourceProviderTest, TheCopyFlagWritesTheResourceIntoTheDataFolderOnEveryEvaluation) {
  auto copying = provider("logo.png", true);
  auto source = std::dynamic_pointer_cast<FileImageSource>(copying.ProvideSource({}));
  ASSERT_TRUE(source);
  const auto path = folder() / "logo.png";
  EXPECT_EQ(fs::path(source->file()), path);
  EXPECT_EQ(read_file(path), source_image("logo.png"));

  std::ofstream(path, std::ios::binary | std::ios::trunc) << "stale";
  ASSERT_TRUE(copying.ProvideSource({}));
  EXPECT_EQ(read_file(path), source_image("logo.png"));
}

TEST_F(ResourceSourceProviderTest, TheCopyOfAnUnknownResourceIsAnEmptyFile) {
  auto source = std::dynamic_pointer_cast<FileImageSource>(provider("missing.png", true).ProvideSource({}));
  ASSERT_TRUE(source);
  EXPECT_TRUE(fs::exists(folder() / "missing.png"));
  EXPECT_EQ(fs::file_size(folder() / "missing.png"), 0u);
}

TEST_F(ResourceSourceProviderTest, AWebAddressLoadsFromThatAddressUnlessTheCopyFlagIsSet) {
  auto source = std::dynamic_pointer_cast<UriImageSource>(
      provider("http://127.0.0.1:5080/items.png", false).ProvideSource({}));
  ASSERT_TRUE(source);
  EXPECT_EQ(source->uri(), "http://127.0.0.1:5080/items.png");
  // A source that starts with the marker is an address even where an embedded name would match.
  EXPECT_TRUE(std::dynamic_pointer_cast<UriImageSource>(provider("https-logo.png", false).ProvideSource({})));
  EXPECT_TRUE(std::dynamic_pointer_cast<FileImageSource>(provider("https-logo.png", true).ProvideSource({})));
  EXPECT_EQ(files_written(), 1u);
}

TEST_F(ResourceSourceProviderTest, ACopyIsMadeOnlyUnderAPlainFileName) {
  for (const char* refused : {"../escape.png", "../../escape.png", "sub/items.png", "/tmp/escape.png", ".",
                              "..", "a\\b.png", "http://127.0.0.1/items.png"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(provider(refused, true).ProvideSource({}), nullptr);
  }
  EXPECT_EQ(files_written(), 0u);
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "escape.png"));
}

TEST_F(ResourceSourceProviderTest, AFileThatCannotBeWrittenFailsTheEvaluation) {
  fs::create_directories(folder() / "items.png");  // a folder where the file should go
  EXPECT_THROW(provider("items.png", true).ProvideSource({}), std::system_error);
}

TEST_F(ResourceSourceProviderTest, TheDataFolderIsCreatedWhenMissing) {
  fs::remove_all(data_home_);
  ASSERT_TRUE(provider("plus.png", true).ProvideSource({}));
  EXPECT_EQ(read_file(folder() / "plus.png"), source_image("plus.png"));
}

TEST_F(ResourceSourceProviderTest, MarkupCanCreateAndEvaluateItByName) {
  const auto* type = platform::rtti::Registry::instance().find_type("Varrowick.ResourceSourceProvider");
  ASSERT_NE(type, nullptr);
  auto made = type->create_instance();
  auto member = [](const auto& members, std::string_view name) {
    const auto found =
        std::find_if(members.begin(), members.end(), [&](const auto* m) { return m->name == name; });
    return found == members.end() ? nullptr : *found;
  };
  const auto* source = member(type->properties(), "Source");
  const auto* copy = member(type->properties(), "UseLocalCopy");
  const auto* provide = member(type->methods(), "ProvideSource");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(provide, nullptr);
  source->set(made, std::string(images::Scan));
  copy->set(made, false);
  auto result = provide->invoke(made, {platform::rtti::Value()});
  auto image = std::dynamic_pointer_cast<EmbeddedImageSource>(result.object());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->resource_name(), "scan.png");
}

}  // namespace
}  // namespace varrowick
