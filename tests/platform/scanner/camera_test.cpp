// The camera road: what this machine allows without a camera. Frame conversions with real photographs,
// finding cameras among device entries that are none, and opening things that are no camera.

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <fstream>

#include "platform/scanner/camera_source.h"
#include "platform/scanner/detail/barcode_decoder.h"
#include "platform/scanner/detail/frame_conversion.h"
#include "platform/scanner/image_file.h"
#include "tests/support/photographs.h"
#include "tests/support/temporary_folder.h"

namespace platform::scanner {
namespace {

namespace fs = std::filesystem;

// The frame as a camera gives it in YUYV: luminance and a neutral colour, each line padded.
std::vector<std::uint8_t> as_yuyv(const GreyFrame& frame, std::int32_t bytes_per_line) {
  // Everything starts as 0xEE, so padding that leaked into a converted picture would show up as
  // wrong pixels.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(bytes_per_line * frame.height), 0xEE);
  for (std::int32_t y = 0; y < frame.height; ++y) {
    for (std::int32_t x = 0; x < frame.width; ++x) {
      // Each pixel takes two bytes, luminance first, while lines start bytes_per_line apart. With
      // 14 bytes per line, pixel x = 3 of line y = 1 lies at 14 + 6 = 20.
      auto at = static_cast<std::size_t>(y * bytes_per_line + 2 * x);
      bytes[at] = frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
      bytes[at + 1] = 128;
    }
  }
  return bytes;
}

std::vector<std::uint8_t> as_jpeg(const GreyFrame& frame) {
  std::vector<std::uint8_t> out;
  // The writer hands its output over in pieces through the callback, so each piece is appended to
  // the vector passed as context. The 1 stands for a single grey channel and 95 for the quality.
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<const std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(context)->insert(
            static_cast<std::vector<std::uint8_t>*>(context)->end(), bytes, bytes + size);
      },
      &out, frame.width, frame.height, 1, frame.pixels.data(), 95);
  return out;
}

// The JPEG without its Huffman-table segments, as many cameras send MJPEG frames.
std::vector<std::uint8_t> without_huffman_tables(const std::vector<std::uint8_t>& jpeg) {
  // The two bytes of the start marker have no length field, so they are copied before the walk
  // over the segments begins.
  std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
  std::size_t at = 2;
  // Stops at the start-of-scan marker: the compressed data behind it is not divided into segments
  // with lengths, so the rest is copied in one go after the loop.
  while (at + 3 < jpeg.size() && jpeg[at + 1] != 0xDA) {
    // The length is stored high byte first and counts its own two bytes but not the marker, hence
    // the step of 2 + length. Bytes 00 1F give 31, so the next segment starts 33 bytes further on.
    std::size_t length = (static_cast<std::size_t>(jpeg[at + 2]) << 8) | jpeg[at + 3];
    if (jpeg[at + 1] != 0xC4) {
      out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at),
                 jpeg.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
    }
    at += 2 + length;
  }
  out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
  return out;
}

TEST(CameraFramesTest, YuyvFramesKeepTheirLuminanceAndStillDecode) {
  auto photograph = tests::scanner::readable_photograph();
  auto frame = load_grey_image(photograph.path);
  // Six bytes more than the pixels need, so the conversion has to skip padding at the end of each
  // line.
  auto line = 2 * frame.width + 6;
  auto bytes = as_yuyv(frame, line);
  auto grey = detail::yuyv_to_grey(bytes, frame.width, frame.height, line);
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->pixels, frame.pixels);
  auto result = detail::BarcodeDecoder(*tests::scanner::photograph_options()).decode(*grey);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->text(), photograph.decoded);

  // One byte short of the last line's pixels, a line shorter than the width, a size out of bounds: no
  // frame. The last line needs no padding.
  std::span<const std::uint8_t> short_bytes(
      bytes.data(), static_cast<std::size_t>(line * (frame.height - 1) + 2 * frame.width - 1));
  // This is the smallest size accepted: full lines except the last, which needs only its pixels.
  // For 4 by 2 pixels and 14 bytes per line that is 14 + 8 = 22, and 21 is refused.
  EXPECT_TRUE(detail::yuyv_to_grey(std::span<const std::uint8_t>(bytes.data(), short_bytes.size() + 1),
                                   frame.width, frame.height, line));
  EXPECT_FALSE(detail::yuyv_to_grey(short_bytes, frame.width, frame.height, line));
  EXPECT_FALSE(detail::yuyv_to_grey(bytes, frame.width, frame.height, 2 * frame.width - 2));
  EXPECT_FALSE(detail::yuyv_to_grey(bytes, 0, frame.height, line));
  // The line length does fit the width here, 2 * 20000 = 40000, so it is not the line length that
  // is at fault.
  EXPECT_FALSE(detail::yuyv_to_grey(bytes, 20000, 1, 40000));
}

TEST(CameraFramesTest, MjpegFramesWithoutHuffmanTablesDecodeLikeTheWholeJpeg) {
  auto photograph = tests::scanner::readable_photograph();
  auto frame = load_grey_image(photograph.path);
  auto jpeg = as_jpeg(frame);
  auto bare = without_huffman_tables(jpeg);
  // Makes sure tables were really removed; otherwise the comparison below would prove nothing.
  ASSERT_LT(bare.size(), jpeg.size());
  // The reference is the decoded JPEG and not the photograph's own pixels, because JPEG
  // compression changes them slightly.
  auto expected = decode_grey_image(jpeg, "whole");
  auto converted = detail::mjpeg_to_grey(bare);
  EXPECT_EQ(converted.pixels, expected.pixels);
  EXPECT_EQ(detail::mjpeg_to_grey(jpeg).pixels, expected.pixels);  // tables of its own: left alone
  auto result = detail::BarcodeDecoder(*tests::scanner::photograph_options()).decode(converted);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->text(), photograph.decoded);

  // Cutting the data to its first third must end in an error, not in a partly filled picture.
  std::vector<std::uint8_t> damaged(bare.begin(),
                                    bare.begin() + static_cast<std::ptrdiff_t>(bare.size() / 3));
  EXPECT_THROW(detail::mjpeg_to_grey(damaged), ImageFileError);
  EXPECT_THROW(detail::mjpeg_to_grey(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF}), ImageFileError);
}

using CameraDevicesTest = tests::scanner::TemporaryFolderTest;

TEST_F(CameraDevicesTest, DeviceEntriesThatAreNoCameraAreLeftOutAndRefusedClearly) {
  // The temporary folder plays the part of the device directory. It gets a plain file, links to
  // devices that are no cameras, a directory, and a name without a number.
  std::ofstream(folder_ / "video0") << "not a device";
  fs::create_symlink("/dev/null", folder_ / "video1");
  fs::create_symlink("/dev/zero", folder_ / "video12");
  fs::create_directory(folder_ / "video2");
  std::ofstream(folder_ / "videox") << "";
  EXPECT_TRUE(find_cameras(folder_).empty());
  // A folder that does not exist gives an empty list instead of an error.
  EXPECT_TRUE(find_cameras(folder_ / "missing").empty());

  struct Case {
    fs::path path;
    // A piece of the expected message, so the rest of its wording may change.
    std::string fault;
  };
  for (const auto& c : std::vector<Case>{{folder_ / "video0", "not a device"},
                                         {"/dev/null", "not a Video4Linux2 capture device"},
                                         {folder_ / "video9", "cannot open"}}) {
    try {
      // Reaching the next line means that nothing was thrown, which is itself the failure.
      // "video9" was never created and covers the path that cannot be opened.
      CameraSource::open(c.path);
      ADD_FAILURE() << c.path << " opened";
    } catch (const CameraError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(c.path.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
  }
}

TEST(CameraChoiceTest, FrontCameraIsTheOneThatSaysItIsBuiltInElseTheFirst) {
  std::vector<CameraDevice> cameras = {{"/dev/video0", "USB Document Camera"},
                                       {"/dev/video2", "Integrated Camera: Integrated C"}};
  // The second device wins through its name although it is listed later; without the wish for a
  // front camera the first one is taken.
  EXPECT_EQ(choose_camera(cameras, true)->path, "/dev/video2");
  EXPECT_EQ(choose_camera(cameras, false)->path, "/dev/video0");
  // With no built-in camera in the list the wish is dropped rather than refused. Only an empty
  // list gives no choice, so callers must check for that.
  EXPECT_EQ(choose_camera({cameras[0]}, true)->path, "/dev/video0");
  EXPECT_FALSE(choose_camera({}, true));
}

}  // namespace
}  // namespace platform::scanner
