/*
 * Asks the provider for an image source under different names and flag settings and checks what
 * comes back: nothing, a web address, an embedded resource, or a file copied into the data folder.
 * The fixture moves the data folder into a temporary root by changing XDG_DATA_HOME and puts the
 * old value back afterwards. Because copies land under that root, counting its files shows whether
 * an evaluation wrote anything.
 */
#include "core/resources/resource_source_provider.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "platform/markup/markup_loader.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/views/image_and_box.h"

namespace varrowick {
namespace {

namespace fs = std::filesystem;
using platform::ui::EmbeddedImageSource;
using platform::ui::FileImageSource;
using platform::ui::UriImageSource;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty text, so
// comparing it with a real image fails.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The expected bytes come from the source tree and not from the embedded resource, so the two are
// compared independently.
std::string source_image(std::string_view name) {
  return read_file(fs::path(VARROWICK_SOURCE_DIR) / "core/resources/images" / name);
}

// Points XDG_DATA_HOME at a fresh temporary folder for the test's life.
class ResourceSourceProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs apart. Anything left under the same name
    // is removed first, or it would spoil the file counts.
    root_ = fs::temp_directory_path() / ("varrowick-images-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    data_home_ = root_ / "data";
    fs::create_directories(data_home_);
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    if (const char* previous = std::getenv("XDG_DATA_HOME")) {
      previous_ = previous;
    }
    ::setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
  }
  void TearDown() override {
    // A variable that was unset before must be unset again: an empty value is not the same as
    // none.
    if (previous_) {
      ::setenv("XDG_DATA_HOME", previous_->c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
    fs::remove_all(root_);
  }

  // What markup hands the provider; it does not look at it.
  static const platform::markup::ServiceProvider& services() {
    static const platform::markup::ServiceProvider kNone(
        {}, {}, nullptr, nullptr,
        std::make_shared<platform::markup::NamespaceScope>(platform::markup::NamespaceDeclarations{}), {});
    return kNone;
  }
  static ResourceSourceProvider provider(std::string source, bool use_local_copy) {
    ResourceSourceProvider made;
    made.SetSource(std::move(source));
    made.SetUseLocalCopy(use_local_copy);
    return made;
  }
  // SetUp does not create this folder, so a copy that succeeds has made it, unless the test did so
  // itself.
  fs::path folder() const { return data_home_ / "varrowick"; }
  // Every file below the temporary root.
  std::size_t files_written() const {
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      // This check follows links, so a link to a file counts as one and a dangling link as none.
      if (entry.is_regular_file()) {
        ++count;
      }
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
  EXPECT_EQ(fresh.ProvideSource(services()), nullptr);
  // An empty source wins over the copy flag, so nothing is written.
  EXPECT_EQ(provider("", true).ProvideSource(services()), nullptr);
  EXPECT_EQ(files_written(), 0u);
}

TEST_F(ResourceSourceProviderTest, AnEmbeddedImageComesStraightFromTheSharedModule) {
  // The cast also gives null for a source of another kind, so the assertion that follows checks
  // the kind as well as the presence.
  auto source =
      std::dynamic_pointer_cast<EmbeddedImageSource>(provider("items.png", false).ProvideSource(services()));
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
  auto source = std::dynamic_pointer_cast<FileImageSource>(copying.ProvideSource(services()));
  ASSERT_TRUE(source);
  const auto path = folder() / "logo.png";
  EXPECT_EQ(fs::path(source->file()), path);
  EXPECT_EQ(read_file(path), source_image("logo.png"));

  // The temporary stream is closed at the end of this statement, so the stale text is on disk
  // before the second evaluation. Only a fresh write can bring the image back; reusing an existing
  // file would fail here.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "stale";
  ASSERT_TRUE(copying.ProvideSource(services()));
  EXPECT_EQ(read_file(path), source_image("logo.png"));
}

TEST_F(ResourceSourceProviderTest, OnlyEmbeddedResourcesAreCopied) {
  // With the copy flag set, an unknown name gives no source. Without it, the provider does not
  // look the name up: "httpfoo.png" in a later test still gives an embedded source.
  EXPECT_EQ(provider("missing.png", true).ProvideSource(services()), nullptr);
  EXPECT_FALSE(fs::exists(folder() / "missing.png"));
  EXPECT_EQ(files_written(), 0u);
}

TEST_F(ResourceSourceProviderTest, TheCopyReplacesLinksInsteadOfWritingThroughThem) {
  const auto outside = root_ / "outside";
  fs::create_directories(outside);
  fs::create_directories(folder());
  std::ofstream(outside / "precious.txt") << "precious";
  // Three ways in which a write in place would reach outside the folder: a link to an existing
  // file, a link whose target would be created, and a second name for the same file. Replacing the
  // folder entry leaves the targets alone.
  fs::create_symlink(outside / "precious.txt", folder() / "logo.png");
  fs::create_symlink(outside / "created.txt", folder() / "plus.png");  // dangling
  fs::create_hard_link(outside / "precious.txt", folder() / "items.png");

  for (const char* name : {"logo.png", "plus.png", "items.png"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(provider(name, true).ProvideSource(services()));
    EXPECT_FALSE(fs::is_symlink(folder() / name));
    EXPECT_EQ(read_file(folder() / name), source_image(name));
  }
  EXPECT_EQ(read_file(outside / "precious.txt"), "precious");
  EXPECT_FALSE(fs::exists(outside / "created.txt"));
  EXPECT_EQ(files_written(), 4u) << "the three copies and the untouched file, no temporary file";
}

TEST_F(ResourceSourceProviderTest, AWebAddressLoadsFromThatAddressUnlessTheCopyFlagIsSet) {
  // Only the address is compared and the source is never opened, so no server has to listen there.
  auto source = std::dynamic_pointer_cast<UriImageSource>(
      provider("http://127.0.0.1:5080/items.png", false).ProvideSource(services()));
  ASSERT_TRUE(source);
  EXPECT_EQ(source->uri(), "http://127.0.0.1:5080/items.png");
  EXPECT_EQ(files_written(), 0u);
}

TEST_F(ResourceSourceProviderTest, AWebAddressIsASchemeFollowedBySeparator) {
  struct Case {
    const char* source;
    bool web_address;
  };
  // Upper case and a plus sign are fine in a scheme. An empty scheme, one that starts with a digit
  // and one with a space are not, and a name that merely begins with "http" has no separator.
  // Those sources are taken as resource names.
  for (const Case& c :
       {Case{"http://127.0.0.1:5080/items.png", true}, Case{"HTTPS://127.0.0.1/a.png", true},
        Case{"svn+ssh://127.0.0.1/a.png", true}, Case{"httpfoo.png", false}, Case{"https-logo.png", false},
        Case{"://a.png", false}, Case{"1http://a.png", false}, Case{"my file://a.png", false}}) {
    SCOPED_TRACE(c.source);
    auto source = provider(c.source, false).ProvideSource(services());
    EXPECT_EQ(std::dynamic_pointer_cast<UriImageSource>(source) != nullptr, c.web_address);
    EXPECT_EQ(std::dynamic_pointer_cast<EmbeddedImageSource>(source) != nullptr, !c.web_address);
  }
}

TEST_F(ResourceSourceProviderTest, ACopyIsMadeOnlyUnderAPlainFileName) {
  // Steps to a parent, subfolders, absolute paths, the two dot names, backslashes and web
  // addresses are all turned down. From the data folder, "../escape.png" and "../../escape.png"
  // would still land below the temporary root, where the count sees them.
  for (const char* refused : {"../escape.png", "../../escape.png", "sub/items.png", "/tmp/escape.png", ".",
                              "..", "a\\b.png", "http://127.0.0.1/items.png"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(provider(refused, true).ProvideSource(services()), nullptr);
  }
  EXPECT_EQ(files_written(), 0u);
  // The count covers only the temporary root, so a file written beside it needs its own check.
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "escape.png"));
}

TEST_F(ResourceSourceProviderTest, AFileThatCannotBeWrittenFailsTheEvaluation) {
  fs::create_directories(folder() / "items.png");  // a folder where the file should go
  // A failed write is reported as an exception, unlike a name that is refused or unknown, which
  // gives null.
  EXPECT_THROW(provider("items.png", true).ProvideSource(services()), std::system_error);
}

TEST_F(ResourceSourceProviderTest, TheDataFolderIsCreatedWhenMissing) {
  // Removes the parent too, so the provider has to create two levels of folders.
  fs::remove_all(data_home_);
  ASSERT_TRUE(provider("plus.png", true).ProvideSource(services()));
  EXPECT_EQ(read_file(folder() / "plus.png"), source_image("plus.png"));
}

TEST_F(ResourceSourceProviderTest, PageMarkupGivesImagesTheirSourcesThroughIt) {
  // The provider is written once in braces and once as an element. In both forms the image must
  // receive the source that the provider gives, not the provider itself.
  platform::ui::ContentPage page;
  platform::markup::MarkupLoader::load(page, R"(<ContentPage xmlns="urn:varrowick:ui"
      xmlns:x="urn:varrowick:markup" xmlns:local="using:Varrowick">
    <StackLayout>
      <Image x:Name="Embedded" Source="{local:ResourceSourceProvider Source=scan.png}" />
      <Image x:Name="Copied">
        <Image.Source>
          <local:ResourceSourceProvider Source="minus.png" UseLocalCopy="True" />
        </Image.Source>
      </Image>
    </StackLayout>
  </ContentPage>)");

  auto embedded = page.find_by_name<platform::ui::Image>("Embedded");
  ASSERT_TRUE(embedded);
  auto resource = std::dynamic_pointer_cast<EmbeddedImageSource>(embedded->source());
  ASSERT_TRUE(resource);
  EXPECT_EQ(resource->resource_name(), "scan.png");
  auto copied = page.find_by_name<platform::ui::Image>("Copied");
  ASSERT_TRUE(copied);
  auto file = std::dynamic_pointer_cast<FileImageSource>(copied->source());
  ASSERT_TRUE(file);
  EXPECT_EQ(read_file(file->file()), source_image("minus.png"));
}

}  // namespace
}  // namespace varrowick
