/*
 * Turns a PNG or JPEG, from disk or memory, into a one-byte-per-pixel frame using stb_image.
 * load_grey_image opens, checks and reads the file, then passes its bytes to decode_grey_image,
 * which checks signature, size and header before it decodes the pixels. Failures detected here go
 * through fail, which throws an ImageFileError starting with the image's name.
 */
#include "platform/scanner/image_file.h"

#include <fcntl.h>
#include <stb_image.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/scanner/detail/file_descriptor.h"

namespace platform::scanner {
namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool starts_with(std::span<const std::uint8_t> bytes, const std::uint8_t (&prefix)[N]) {
  // The length test comes first so that memcmp never reads past the end of short input.
  return bytes.size() >= N && std::memcmp(bytes.data(), prefix, N) == 0;
}

[[noreturn]] void fail(std::string_view name, const std::string& what) {
  throw ImageFileError(std::string(name) + ": " + what);
}

// Reads errno, so it has to run before another call can overwrite the value.
std::string system_reason() {
  return std::strerror(errno);
}

struct StbFree {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

bool looks_like_png_or_jpeg(std::span<const std::uint8_t> bytes) {
  return starts_with(bytes, kPngSignature) || starts_with(bytes, kJpegSignature);
}

GreyFrame decode_grey_image(std::span<const std::uint8_t> bytes, std::string_view name) {
  if (bytes.empty()) {
    fail(name, "the file is empty");
  }
  if (!looks_like_png_or_jpeg(bytes)) {
    fail(name, "not a PNG or JPEG image");
  }
  if (bytes.size() > kMaxImageFileBytes) {
    fail(name, "larger than " + std::to_string(kMaxImageFileBytes >> 20) + " MiB");
  }
  // Fits an int: the check above caps the size at 64 MiB, which is 67,108,864 bytes.
  auto length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  // The header first: an image too large to take is refused before anything is decoded.
  if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
    fail(name, std::string("damaged image (") + stbi_failure_reason() + ")");
  }
  // 5000x5000 is exactly 25,000,000 pixels and passes; 10000x2501 has allowed sides but 25,010,000
  // pixels and is refused.
  if (!frame_size_allowed(width, height)) {
    fail(name, std::to_string(width) + "x" + std::to_string(height) + " pixels is larger than the " +
                   std::to_string(kMaxFrameSide) + " pixels a side and " + std::to_string(kMaxFramePixels) +
                   " pixels the scanner takes");
  }
  // The final 1 asks stb_image for a single grey channel, whatever the file holds; channels
  // receives the file's own count.
  std::unique_ptr<stbi_uc, StbFree> pixels(
      stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 1));
  if (!pixels) {
    fail(name, std::string("damaged image (") + stbi_failure_reason() + ")");
  }
  GreyFrame frame;
  frame.width = width;
  frame.height = height;
  auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  frame.pixels.assign(pixels.get(), pixels.get() + count);
  return frame;
}

GreyFrame load_grey_image(const std::filesystem::path& path) {
  auto name = path.string();
  // Non-blocking, so that a pipe or a device given as an image cannot hang the reader; only regular
  // files are read.
  detail::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.valid()) {
    fail(name, "cannot open (" + system_reason() + ")");
  }
  // Checks the open descriptor, not the path, so the file examined is the one read below.
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) {
    fail(name, "cannot read (" + system_reason() + ")");
  }
  if (!S_ISREG(status.st_mode)) {
    fail(name, "not a regular file");
  }
  if (static_cast<std::uintmax_t>(status.st_size) > kMaxImageFileBytes) {
    fail(name, "larger than " + std::to_string(kMaxImageFileBytes >> 20) + " MiB");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  // read may return fewer bytes than asked, so the loop goes on until the size fstat gave is
  // reached; a call interrupted by a signal is retried.
  while (done < bytes.size()) {
    ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      fail(name, "cannot read (" + system_reason() + ")");
    }
    if (n == 0) {
      bytes.resize(done);  // the file shrank while it was read
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return decode_grey_image(bytes, name);
}

}  // namespace platform::scanner
