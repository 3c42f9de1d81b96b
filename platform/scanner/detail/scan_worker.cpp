/*
 * Runs the scanning loop on one thread: each pass looks at the shared state under mutex_, does one
 * step, and looks again. Slow or foreign work, such as opening a camera, taking a frame or calling
 * back, runs with mutex_ released. The session and source counters then tell whether things
 * changed meanwhile. Switches set their state under the lock and wake the loop through changed_.
 * Where both locks are needed, delivery_mutex_ is taken before mutex_.
 */
#include "platform/scanner/detail/scan_worker.h"

#include <algorithm>
#include <utility>

#include "platform/log/log.h"
#include "platform/scanner/camera_source.h"

namespace platform::scanner::detail {

ScanWorker::ScanWorker(const ScanningOptions& options, CameraOpener open_camera, Callbacks callbacks)
    : decoder_(options),
      delay_(options.delay_between_frames()),
      prefer_front_(options.use_front_camera_if_available()),
      open_camera_(std::move(open_camera)),
      callbacks_(std::move(callbacks)) {}

// The running thread holds a shared_ptr to the worker, so dropping the outside holds does not end
// it: stop() has to be called for that.
ScanWorker::~ScanWorker() {
  stop();
}

void ScanWorker::set_scanning(bool on, std::weak_ptr<const void> owner) {
  // The thread this call starts may deliver a result whose handler lets the page, and with it the last
  // hold on this worker but the thread's own, go before this call is over.
  const auto self = shared_from_this();
  // Switching off waits for a delivery under way, so that nothing is delivered once it returns.
  std::unique_lock<std::recursive_mutex> delivery;
  if (!on) {
    // Taken before mutex_, in the same order as deliver(); the reverse order could deadlock the
    // two.
    delivery = std::unique_lock(delivery_mutex_);
  }
  std::shared_ptr<FrameSource> waiting;
  {
    std::lock_guard lock(mutex_);
    if (scanning_ == on || stopping_) {
      return;
    }
    scanning_ = on;
    // Counts both directions, so a quick off and on is noticed too: a result from session 3 is
    // dropped in session 5, though scanning is on again.
    ++session_;
    if (on) {
      owner_ = std::move(owner);
      if (!thread_.joinable()) {
        thread_ = std::thread([self = shared_from_this()] { self->run(); });
      }
    } else {
      waiting = given_source_ ? given_source_ : camera_;
    }
  }
  changed_.notify_all();
  // A frame must not be taken for the session that just ended.
  if (waiting) {
    waiting->interrupt();
  }
}

bool ScanWorker::scanning() const {
  std::lock_guard lock(mutex_);
  return scanning_;
}

void ScanWorker::set_source(std::shared_ptr<FrameSource> source) {
  std::shared_ptr<FrameSource> replaced;
  {
    std::lock_guard lock(mutex_);
    replaced = std::exchange(given_source_, std::move(source));
    ++source_generation_;
    // A new source has not been told of the torch, so the loop switches it on again if it is
    // wanted.
    torch_applied_ = false;
  }
  changed_.notify_all();
  if (replaced) {
    replaced->interrupt();
  }
}

std::shared_ptr<FrameSource> ScanWorker::source() const {
  std::lock_guard lock(mutex_);
  return given_source_ ? given_source_ : camera_;
}

void ScanWorker::set_torch(bool on) {
  {
    std::lock_guard lock(mutex_);
    torch_on_ = on;
  }
  changed_.notify_all();
}

std::uint64_t ScanWorker::analysed_frames() const {
  std::lock_guard lock(mutex_);
  return analysed_;
}

bool ScanWorker::wait_for_analysed_frames(std::uint64_t count, std::chrono::milliseconds limit) const {
  // One deadline for the whole call, so early wake-ups do not lengthen the wait.
  auto deadline = Clock::now() + limit;
  std::unique_lock lock(mutex_);
  while (analysed_ < count) {
    // The worker wakes waiters only once the smallest count waited for is reached, not on every frame.
    wake_at_ = std::min(wake_at_, count);
    if (analysed_changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
      return analysed_ >= count;
    }
  }
  return true;
}

void ScanWorker::stop() {
  std::shared_ptr<FrameSource> waiting;
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the loop cannot check its condition, miss the change and then sleep
    // through the notification.
    stopping_ = true;
    waiting = given_source_;
  }
  changed_.notify_all();
  if (waiting) {
    waiting->interrupt();
  }
  if (!thread_.joinable()) {
    return;
  }
  // A thread cannot join itself; this happens when a handler stops the worker or the thread drops
  // the last hold.
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();  // the thread holds this object and ends on its own
  } else {
    thread_.join();
  }
}

bool ScanWorker::interrupted(std::uint64_t session, std::uint64_t generation) const {
  return stopping_ || session_ != session || source_generation_ != generation;
}

bool ScanWorker::interrupted_or_torch(std::uint64_t session, std::uint64_t generation) const {
  return interrupted(session, generation) || torch_on_ != torch_applied_;
}

void ScanWorker::report(SourceStatus status, const std::string& detail) {
  // Called with the lock held; the callback runs without it.
  if (status == reported_ && detail == reported_detail_) {
    return;
  }
  // Recorded before the lock is released, so the same status is not reported twice.
  reported_ = status;
  reported_detail_ = detail;
  mutex_.unlock();
  try {
    callbacks_.status_changed(status, detail);
  } catch (const std::exception& e) {
    log::error(std::string("scanner: reporting the source's status failed: ") + e.what());
  }
  // The caller's unique_lock still counts the mutex as held, so it must be locked again before
  // returning, also after a callback that threw.
  mutex_.lock();
}

void ScanWorker::open_camera(std::unique_lock<std::mutex>& lock, std::uint64_t session) {
  // Marked before the attempt, so a camera that fails to open is not tried again until scanning is
  // next switched on.
  camera_tried_session_ = session;
  lock.unlock();
  std::shared_ptr<FrameSource> camera;
  std::string failure;
  try {
    camera = open_camera_(prefer_front_);
  } catch (const std::exception& e) {
    failure = e.what();
    log::warning(std::string("scanner: ") + failure);
  }
  lock.lock();
  if (!failure.empty()) {
    report(SourceStatus::Failed, failure);
  } else if (!camera) {
    report(SourceStatus::NoCamera, {});
  } else if (!scanning_ || session_ != session || given_source_ || stopping_) {
    // Scanning moved on while the camera opened: it is not wanted now.
    lock.unlock();
    camera.reset();
    lock.lock();
  } else {
    camera_ = std::move(camera);
    torch_applied_ = false;
  }
}

void ScanWorker::deliver(const ScanResult& result, std::uint64_t session) {
  std::shared_ptr<const void> owner;
  {
    std::lock_guard lock(mutex_);
    // The strong hold keeps the owner alive until the callback is over.
    owner = owner_.lock();
  }
  if (!owner) {
    return;
  }
  std::lock_guard delivery(delivery_mutex_);
  {
    std::lock_guard lock(mutex_);
    // Checked again under delivery_mutex_: once this passes, switching off from another thread
    // waits for the callback to finish.
    if (!scanning_ || session_ != session || stopping_) {
      return;
    }
  }
  try {
    callbacks_.deliver(result);
  } catch (const std::exception& e) {
    log::error(std::string("scanner: a result handler failed: ") + e.what());
  }
}

void ScanWorker::run() {
  std::unique_lock lock(mutex_);
  auto next_start = Clock::now();
  auto release_camera = [&] {
    // Moved out under the lock, so source() stops offering it, then let go without the lock
    // because closing a device may take time.
    auto camera = std::move(camera_);
    lock.unlock();
    camera.reset();
    lock.lock();
  };
  while (!stopping_) {
    if (!scanning_ || (given_source_ && camera_)) {
      if (camera_) {
        release_camera();  // the camera is not held while nothing scans with it
        continue;
      }
      changed_.wait(lock, [this] { return stopping_ || scanning_; });
      continue;
    }
    const std::uint64_t session = session_;
    const std::uint64_t generation = source_generation_;
    if (!given_source_ && !camera_ && camera_tried_session_ != session) {
      open_camera(lock, session);
      continue;
    }
    // This copy keeps the source alive while the lock is released, even if another one replaces
    // it.
    auto source = given_source_ ? given_source_ : camera_;
    if (!source) {
      changed_.wait(lock, [&] { return interrupted(session, generation); });
      continue;
    }
    report(SourceStatus::Running, {});
    if (torch_on_ != torch_applied_) {
      // Marked as applied before the call and whatever it answers, so a source without a torch is
      // asked once and not on every pass.
      torch_applied_ = torch_on_;
      bool on = torch_on_;
      lock.unlock();
      source->set_torch(on);
      lock.lock();
      continue;
    }
    // True from the wait means something changed and the state must be read anew; false means the
    // delay is over.
    if (Clock::now() < next_start &&
        changed_.wait_until(lock, next_start, [&] { return interrupted_or_torch(session, generation); })) {
      continue;
    }
    lock.unlock();
    std::optional<GreyFrame> frame;
    bool exhausted = false;
    try {
      frame = source->next_frame(kFrameWait);
      exhausted = !frame && source->exhausted();
      if (frame) {
        // Set before decoding, so decoding time counts towards the delay: with a delay of 100 ms
        // and 30 ms of decoding, about 70 ms are left to wait.
        next_start = Clock::now() + delay_;
        if (scanning()) {
          if (auto result = decoder_.decode(*frame)) {
            deliver(*result, session);
          }
        }
      }
    } catch (const std::exception& e) {
      log::error(std::string("scanner: a frame failed: ") + e.what());
    }
    lock.lock();
    // A frame counts even when decoding it threw or its result was dropped; a wait that brought no
    // frame does not.
    if (frame && ++analysed_ >= wake_at_) {
      wake_at_ = kNobodyWaits;
      analysed_changed_.notify_all();
    }
    if (exhausted) {
      // A failed camera is released and not reopened in this session. A given source that ran out
      // stays, and the loop sleeps until a switch changes.
      if (source == camera_) {
        report(SourceStatus::Failed, source->failure());
        release_camera();
      } else {
        changed_.wait(lock, [&] { return interrupted_or_torch(session, generation); });
      }
    }
  }
  release_camera();
}

}  // namespace platform::scanner::detail
