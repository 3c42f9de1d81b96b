#pragma once
// ScanWorker: the scanner page's worker thread. While scanning is on it takes a frame from the source,
// decodes it and delivers a result, one frame at a time and at most one frame per frame delay.
// Switching scanning off stops it at once: a frame taken before delivers nothing.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/scanner/detail/barcode_decoder.h"
#include "platform/scanner/frame_source.h"
#include "platform/scanner/scan_result.h"
#include "platform/scanner/source_status.h"

namespace platform::scanner::detail {

class ScanWorker : public std::enable_shared_from_this<ScanWorker> {
 public:
  // Called on the worker thread: each result while scanning is on (handlers may switch scanning off
  // from inside), and each change of the source's status with the failure text.
  struct Callbacks {
    std::function<void(const ScanResult&)> deliver;
    std::function<void(SourceStatus, const std::string&)> status_changed;
  };
  // Opens the camera to scan with, on the worker thread; none when there is none. May throw
  // CameraError.
  using CameraOpener = std::function<std::shared_ptr<FrameSource>(bool prefer_front)>;

  // How long the worker waits for a frame before it looks at the switches again.
  static constexpr std::chrono::milliseconds kFrameWait{50};

  ScanWorker(const ScanningOptions& options, CameraOpener open_camera, Callbacks callbacks);
  ~ScanWorker();
  ScanWorker(const ScanWorker&) = delete;
  ScanWorker& operator=(const ScanWorker&) = delete;

  // Any thread. The first switch on starts the thread. Deliveries happen only while `owner` lives,
  // which is held around each of them. Switching off waits for a delivery under way on another thread.
  void set_scanning(bool on, std::weak_ptr<const void> owner = {});
  bool scanning() const;

  // A source to take frames from instead of the camera; none goes back to the camera.
  void set_source(std::shared_ptr<FrameSource> source);
  // The given source, or else the camera in use (none when there is none).
  std::shared_ptr<FrameSource> source() const;
  void set_torch(bool on);

  // Frames taken from a source and dealt with (delivered or not), and waiting for a count of them.
  std::uint64_t analysed_frames() const;
  bool wait_for_analysed_frames(std::uint64_t count, std::chrono::milliseconds limit) const;

  // Ends the thread: joins it, or on the worker thread itself lets it end on its own.
  void stop();

 private:
  using Clock = std::chrono::steady_clock;

  void run();
  void open_camera(std::unique_lock<std::mutex>& lock, std::uint64_t session);
  void deliver(const ScanResult& result, std::uint64_t session);
  // Tells the owner of a changed status; called with the lock held, it calls back without it.
  void report(SourceStatus status, const std::string& detail);
  // Scanning was switched, another source given, or the worker stops (the lock is held).
  bool interrupted(std::uint64_t session, std::uint64_t generation) const;
  // The same, or the torch was switched.
  bool interrupted_or_torch(std::uint64_t session, std::uint64_t generation) const;

  const BarcodeDecoder decoder_;
  const std::chrono::milliseconds delay_;
  const bool prefer_front_;
  const CameraOpener open_camera_;
  const Callbacks callbacks_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  mutable std::condition_variable analysed_changed_;
  // Held around each delivery; recursive, so a handler may switch scanning off from inside.
  std::recursive_mutex delivery_mutex_;
  std::thread thread_;
  bool stopping_ = false;
  bool scanning_ = false;
  // Grows with every switch on or off: a frame belongs to the session it was taken in.
  std::uint64_t session_ = 0;
  std::uint64_t camera_tried_session_ = 0;
  std::weak_ptr<const void> owner_;
  std::shared_ptr<FrameSource> given_source_;
  std::uint64_t source_generation_ = 0;
  std::shared_ptr<FrameSource> camera_;
  bool torch_on_ = false;
  bool torch_applied_ = false;
  std::uint64_t analysed_ = 0;
  static constexpr std::uint64_t kNobodyWaits = UINT64_MAX;
  // The smallest count of analysed frames that someone waits for.
  mutable std::uint64_t wake_at_ = kNobodyWaits;
  SourceStatus reported_ = SourceStatus::NotStarted;
  std::string reported_detail_;
};

}  // namespace platform::scanner::detail
