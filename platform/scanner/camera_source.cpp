/*
 * Finds Video4Linux2 cameras by probing the numbered video entries of a folder, picks one by its
 * name, and turns an opened device into a frame source. One mutex guards the device, the failure
 * text and the gone flag, so the calls may come from several threads. The first CameraError while
 * taking a frame ends the source for good: the device is dropped, and later calls answer with no
 * frame, false, zero or an empty string.
 */
#include "platform/scanner/camera_source.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/log/log.h"
#include "platform/scanner/detail/v4l2_device.h"

namespace platform::scanner {
namespace {

// The most video device entries looked at in a folder.
constexpr std::size_t kMaxVideoDevices = 64;

// N of a "videoN" name; none for any other name.
std::optional<int> video_number(const std::string& name) {
  constexpr std::string_view kPrefix = "video";
  if (name.size() <= kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0) {
    return std::nullopt;
  }
  int number = 0;
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size();
  auto [end, error] = std::from_chars(first, last, number);
  // The digits must reach the end of the name: "video2" gives 2, while "video2x" stops at the x
  // and gives none. A number too large for int sets the error.
  if (error != std::errc() || end != last) {
    return std::nullopt;
  }
  return number;
}

bool names_built_in_camera(std::string name) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char outside ASCII may hold.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::string_view word : {"front", "user", "integrated", "built-in", "internal"}) {
    // A match anywhere in the name counts, so "Integrated Webcam" is found by "integrated".
    if (name.find(word) != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<CameraDevice> find_cameras(const std::filesystem::path& folder) {
  std::vector<std::pair<int, std::filesystem::path>> candidates;
  std::error_code error;
  // With the error code, a folder that cannot be read ends the loop instead of throwing.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (auto number = video_number(it->path().filename().string())) {
      candidates.emplace_back(*number, it->path());
      // The cap counts matching names in the folder's own order, before the sort.
      if (candidates.size() == kMaxVideoDevices) {
        break;
      }
    }
  }
  // Pairs compare by number first, so video2 comes before video10, which sorting by path would
  // reverse.
  std::sort(candidates.begin(), candidates.end());
  std::vector<CameraDevice> cameras;
  for (const auto& [number, path] : candidates) {
    if (auto name = detail::V4l2Device::probe(path)) {
      cameras.push_back(CameraDevice{path, *name});
    }
  }
  return cameras;
}

std::optional<CameraDevice> choose_camera(const std::vector<CameraDevice>& cameras, bool prefer_front) {
  if (cameras.empty()) {
    return std::nullopt;
  }
  if (prefer_front) {
    auto front = std::find_if(cameras.begin(), cameras.end(),
                              [](const CameraDevice& camera) { return names_built_in_camera(camera.name); });
    if (front != cameras.end()) {
      return *front;
    }
  }
  return cameras.front();
}

CameraSource::CameraSource(std::unique_ptr<detail::V4l2Device> device) : device_(std::move(device)) {}

// Defined here because the header only declares V4l2Device, and unique_ptr needs the whole type to
// delete it.
CameraSource::~CameraSource() = default;

std::shared_ptr<CameraSource> CameraSource::open(const std::filesystem::path& device) {
  return std::make_shared<CameraSource>(detail::V4l2Device::open(device, kRequestedWidth, kRequestedHeight));
}

std::optional<GreyFrame> CameraSource::next_frame(std::chrono::milliseconds wait) {
  // The lock is held for the whole wait, so a call from another thread may take as long as the
  // frame does.
  std::lock_guard lock(mutex_);
  if (gone_) {
    return std::nullopt;
  }
  try {
    return device_->next_frame(wait);
  } catch (const CameraError& e) {
    log::warning(std::string("scanner: ") + e.what());
    // The flag and its text change under one lock, so whoever sees exhausted() true also finds the
    // reason in failure().
    gone_ = true;
    failure_ = e.what();
    device_.reset();
    return std::nullopt;
  }
}

bool CameraSource::exhausted() const {
  std::lock_guard lock(mutex_);
  return gone_;
}

std::string CameraSource::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

bool CameraSource::set_torch(bool on) {
  std::lock_guard lock(mutex_);
  return device_ && device_->set_torch(on);
}

std::int32_t CameraSource::width() const {
  std::lock_guard lock(mutex_);
  return device_ ? device_->width() : 0;
}

std::int32_t CameraSource::height() const {
  std::lock_guard lock(mutex_);
  return device_ ? device_->height() : 0;
}

std::string CameraSource::pixel_format() const {
  std::lock_guard lock(mutex_);
  if (!device_) {
    return {};
  }
  return device_->pixel_format() == detail::V4l2Device::PixelFormat::Yuyv ? "YUYV" : "MJPEG";
}

}  // namespace platform::scanner
