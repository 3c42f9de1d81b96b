#pragma once
// ScanningOptions: how a scanner page decodes. Options that a program leaves alone keep the package's
// defaults: try harder on, auto-rotate off, the default camera, every format the decoder knows, 150 ms
// between frames.

#include <chrono>
#include <string>
#include <vector>

#include "platform/rtti/rtti.h"

namespace platform::scanner {

class ScanningOptions final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(ScanningOptions)
 public:
  static constexpr std::chrono::milliseconds kDefaultDelayBetweenFrames{150};

  // Spend more effort on each frame (the decoder's try-harder hint).
  bool try_harder() const { return try_harder_; }
  void set_try_harder(bool value) { try_harder_ = value; }
  // Also decode each frame turned by 90, 180 and 270 degrees (the decoder's try-rotate hint).
  bool auto_rotate() const { return auto_rotate_; }
  void set_auto_rotate(bool value) { auto_rotate_ = value; }
  // Use the camera that faces the user when the device has one, else the default camera.
  bool use_front_camera_if_available() const { return use_front_camera_; }
  void set_use_front_camera_if_available(bool value) { use_front_camera_ = value; }
  // The formats to look for, by the decoder's names ("EAN-13", "Code128", "QRCode", ...); empty for
  // every format it knows. std::invalid_argument names an unknown one.
  const std::vector<std::string>& possible_formats() const { return formats_; }
  void set_possible_formats(std::vector<std::string> formats);
  // The least time from the start of one frame to the start of the next.
  std::chrono::milliseconds delay_between_frames() const { return delay_between_frames_; }
  void set_delay_between_frames(std::chrono::milliseconds value);

 private:
  bool try_harder_ = true;
  bool auto_rotate_ = false;
  bool use_front_camera_ = false;
  std::vector<std::string> formats_;
  std::chrono::milliseconds delay_between_frames_ = kDefaultDelayBetweenFrames;
};

}  // namespace platform::scanner
