#pragma once
// V4l2Device: one Video4Linux2 capture device streaming into memory-mapped buffers.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scanner/detail/file_descriptor.h"
#include "platform/scanner/grey_frame.h"

namespace platform::scanner::detail {

class V4l2Device {
 public:
  enum class PixelFormat { Yuyv, Mjpeg };

  // The driver's name of the device when it captures frames in a format the scanner converts; none
  // otherwise (also when it cannot be opened).
  static std::optional<std::string> probe(const std::filesystem::path& path);

  // Opens the device, asks for the size and starts streaming. CameraError on any failure.
  static std::unique_ptr<V4l2Device> open(const std::filesystem::path& path, std::int32_t width,
                                          std::int32_t height);
  ~V4l2Device();
  V4l2Device(const V4l2Device&) = delete;
  V4l2Device& operator=(const V4l2Device&) = delete;

  // The newest frame ready within `wait` (older ready frames are dropped); none when none came or the
  // frame was damaged. CameraError when the device went away or failed.
  std::optional<GreyFrame> next_frame(std::chrono::milliseconds wait);
  // The torch through the flash control; false when the device has none.
  bool set_torch(bool on);

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  PixelFormat pixel_format() const { return format_; }

 private:
  struct Mapping {
    void* address = nullptr;
    std::size_t length = 0;
  };

  V4l2Device(FileDescriptor fd, std::filesystem::path path);
  void configure(std::int32_t width, std::int32_t height);
  void map_buffers();
  void start_streaming();
  void queue(std::uint32_t index);
  std::optional<GreyFrame> convert(std::uint32_t index, std::uint32_t bytes_used) const;
  [[noreturn]] void fail(const std::string& what) const;

  FileDescriptor fd_;
  std::filesystem::path path_;
  std::vector<Mapping> buffers_;
  PixelFormat format_ = PixelFormat::Yuyv;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int32_t bytes_per_line_ = 0;
  bool streaming_ = false;
};

}  // namespace platform::scanner::detail
