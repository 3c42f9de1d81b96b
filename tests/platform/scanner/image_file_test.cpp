// Image files are outside input: every bad one fails with an error that names it, none hangs or
// crashes the reader, and a folder of them is read in name order.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/scanner/image_file.h"
#include "platform/scanner/image_file_source.h"
#include "tests/support/photographs.h"
#include "tests/support/temporary_folder.h"

namespace platform::scanner {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// vector, not an error.
std::vector<std::uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is closed when the function returns, so the bytes are in the file before a caller
// opens it for reading.
void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A PNG whose header claims another size (the rest of the file is left as it was).
std::vector<std::uint8_t> png_claiming(std::vector<std::uint8_t> png, std::uint32_t width,
                                       std::uint32_t height) {
  // Signature (8), chunk length (4), "IHDR" (4), then width and height, big-endian.
  for (int i = 0; i < 4; ++i) {
    // The shifts run 24, 16, 8, 0, and the cast keeps the low byte of each. A width of 20000 is
    // 0x4E20, so bytes 16 to 19 become 00 00 4E 20. The indexing is unchecked, so the input must
    // hold at least 24 bytes. The header's checksum is not recomputed, so the cases using this
    // expect the size to be reported even though the checksum no longer matches.
    png[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    png[20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  return png;
}

using ImageFileTest = tests::scanner::TemporaryFolderTest;

TEST_F(ImageFileTest, PngAndJpegPhotographsLoadAsGreyFrames) {
  auto png = tests::scanner::readable_photograph().path;
  auto frame = load_grey_image(png);
  EXPECT_GT(frame.width, 0);
  // One element per pixel and no padding between rows. Both factors are widened first so that the
  // product is not computed in int.
  EXPECT_EQ(frame.pixels.size(),
            static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
  auto jpeg = load_grey_image(tests::scanner::barcodes_folder() / "falsepositives-1-mqr-falsepositive.jpg");
  EXPECT_EQ(jpeg.width, 50);
  EXPECT_EQ(jpeg.height, 46);
}

TEST_F(ImageFileTest, BadFilesFailWithAnErrorNamingTheFileAndTheFault) {
  auto real_png = read_bytes(tests::scanner::readable_photograph().path);
  // A PNG's signature and header chunk take the first 33 bytes, so 100 bytes still look like a PNG
  // and the loader has to notice the loss further on.
  std::vector<std::uint8_t> truncated(real_png.begin(), real_png.begin() + 100);
  std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  std::string text = "just some text";
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string fault;
  };
  // The text case carries a .png name, so the content must decide and not the extension. The two
  // oversized cases keep the photograph's own data behind the changed header, and the expected
  // message repeats the claimed size: 9000x9000 stands for 81 million pixels, 20000x20000 for 400
  // million.
  std::vector<Case> cases = {
      {"empty.png", {}, "empty"},
      {"text.png", {text.begin(), text.end()}, "not a PNG or JPEG"},
      {"picture.gif", gif, "not a PNG or JPEG"},
      {"truncated.png", truncated, "damaged"},
      {"huge.png", png_claiming(real_png, 20000, 20000), "20000x20000 pixels is larger"},
      {"many-pixels.png", png_claiming(real_png, 9000, 9000), "9000x9000 pixels is larger"},
  };
  for (const auto& c : cases) {
    write_bytes(folder_ / c.name, c.bytes);
    // The message has to be examined, so the error is caught here by hand. An exception of another
    // type is not caught and fails the test as well.
    try {
      load_grey_image(folder_ / c.name);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const ImageFileError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(c.name), std::string::npos) << message;
      EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
  }
}

TEST_F(ImageFileTest, PathsThatAreNoReadableImageFileFailWithoutReading) {
  // Too large: a sparse file, refused by its size before anything is read.
  {
    // The inner block closes the stream before the file is resized, so its four buffered bytes
    // cannot be written afterwards.
    std::ofstream big(folder_ / "big.png", std::ios::binary);
    big.write("\x89PNG", 4);
  }
  // One byte past the limit is the smallest size that must be refused. Growing the file this way
  // needs no data to be written.
  fs::resize_file(folder_ / "big.png", kMaxImageFileBytes + 1);
  // A pipe would block a plain reader for ever.
  ASSERT_EQ(::mkfifo((folder_ / "pipe.png").c_str(), 0600), 0);
  // A folder with an image's name shows that the kind of the entry is checked, not just its
  // extension.
  fs::create_directory(folder_ / "folder.png");
  struct Case {
    fs::path path;
    std::string fault;
  };
  for (const auto& c : std::vector<Case>{{folder_ / "big.png", "larger than 64 MiB"},
                                         {folder_ / "pipe.png", "not a regular file"},
                                         {folder_ / "folder.png", "not a regular file"},
                                         {folder_ / "missing.png", "cannot open"}}) {
    try {
      load_grey_image(c.path);
      ADD_FAILURE() << c.path << " loaded";
    } catch (const ImageFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
}

TEST_F(ImageFileTest, FolderSourceDeliversItsImagesInNameOrderOnceAndSkipsBadOnes) {
  auto readable = tests::scanner::readable_photograph().path;
  // The upper-case extension must be accepted too. This file is created before a.jpeg, so creation
  // order would differ from the name order expected below.
  fs::copy_file(readable, folder_ / "b.PNG");
  fs::copy_file(tests::scanner::barcodes_folder() / "falsepositives-1-mqr-falsepositive.jpg",
                folder_ / "a.jpeg");
  // These bytes begin like a JPEG but hold no picture, so the file is listed by its name and fails
  // only when it is loaded.
  write_bytes(folder_ / "c.jpg", {0xFF, 0xD8, 0xFF, 0x00});
  write_bytes(folder_ / "notes.txt", {'x'});
  fs::create_directory(folder_ / "d.png");

  auto source = ImageFileSource::from_folder(folder_);
  // The text file is left out for its extension and d.png because it is a folder. The bad c.jpg is
  // still in the list, since listing does not decode anything.
  ASSERT_EQ(source->files(),
            (std::vector<fs::path>{folder_ / "a.jpeg", folder_ / "b.PNG", folder_ / "c.jpg"}));
  auto first = source->next_frame(std::chrono::milliseconds(0));
  ASSERT_TRUE(first);
  // A width of 50 identifies the JPEG, so a.jpeg came first.
  EXPECT_EQ(first->width, 50);
  auto second = source->next_frame(std::chrono::milliseconds(0));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->pixels, load_grey_image(readable).pixels);
  // This call reaches c.jpg, puts it on the skipped list and finds nothing after it. It therefore
  // returns no frame, and the source counts as exhausted.
  EXPECT_FALSE(source->next_frame(std::chrono::milliseconds(0)));
  EXPECT_TRUE(source->exhausted());
  ASSERT_EQ(source->skipped().size(), 1u);
  EXPECT_NE(source->skipped()[0].find("c.jpg"), std::string::npos);

  EXPECT_THROW(ImageFileSource::from_folder(folder_ / "missing"), ImageFileError);
}

}  // namespace
}  // namespace platform::scanner
