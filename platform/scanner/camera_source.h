#pragma once
// CameraSource: frames from a Video4Linux2 camera (YUYV or MJPEG, converted to grey), and finding the
// cameras of the machine.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scanner/frame_source.h"

namespace platform::scanner {
namespace detail {
class V4l2Device;
}

class CameraError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A capture device that offers frames the scanner can convert.
struct CameraDevice {
  std::filesystem::path path;
  // The driver's name of the device.
  std::string name;
};

// The cameras among the folder's video devices (video0, video1, ...), in number order; empty when
// there are none. Devices that cannot be opened or capture nothing usable are left out.
std::vector<CameraDevice> find_cameras(const std::filesystem::path& folder = "/dev");

// The camera to scan with: with `prefer_front`, the first whose name says it is built in or facing the
// user (Video4Linux2 reports no facing; a built-in camera faces the user), else the first one.
std::optional<CameraDevice> choose_camera(const std::vector<CameraDevice>& cameras, bool prefer_front);

class CameraSource final : public FrameSource {
 public:
  // The size asked of the camera; the driver may give another.
  static constexpr std::int32_t kRequestedWidth = 1280;
  static constexpr std::int32_t kRequestedHeight = 720;

  // Opens and starts the camera. CameraError when the path is no capture device, offers neither YUYV
  // nor MJPEG, is busy, or fails to start.
  static std::shared_ptr<CameraSource> open(const std::filesystem::path& device);
  ~CameraSource() override;

  // The newest frame the camera has (older ones waiting are dropped), waiting at most `wait`.
  std::optional<GreyFrame> next_frame(std::chrono::milliseconds wait) override;
  bool exhausted() const override;
  std::string failure() const override;
  bool set_torch(bool on) override;

  std::int32_t width() const;
  std::int32_t height() const;
  // "YUYV" or "MJPEG".
  std::string pixel_format() const;

  explicit CameraSource(std::unique_ptr<detail::V4l2Device> device);

 private:
  std::unique_ptr<detail::V4l2Device> device_;
  mutable std::mutex mutex_;
  std::string failure_;
  bool gone_ = false;
};

}  // namespace platform::scanner
