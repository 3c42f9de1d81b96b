#pragma once
// ScannerPage: the barcode scanner page. It shows the camera picture under an overlay (the default one
// or a custom view), decodes frames on a worker thread while scanning is on, and raises ScanResult there
// for each barcode it reads. Scanning goes on when the page is shown and off when it is hidden; a
// program may switch it from any thread. Frames come from the camera unless a frame source is given;
// with neither, the page shows that there is no camera and delivers nothing.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scanner/frame_source.h"
#include "platform/scanner/scan_result.h"
#include "platform/scanner/scanner_overlay.h"
#include "platform/scanner/scanning_options.h"
#include "platform/scanner/source_status.h"
#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/pages/page.h"

namespace platform::scanner {
namespace detail {
class ScanWorker;
}

class ScannerPage : public ui::ContentPage {
  PLATFORM_RTTI_OBJECT(ScannerPage)
 public:
  // The camera's torch; the default overlay's flash button switches it.
  PLATFORM_UI_BINDABLE(bool, IsTorchOn, is_torch_on);

  // Shown in place of the camera picture when there is no camera, and before a camera's failure.
  static constexpr std::string_view kNoCameraText = "No camera found";
  static constexpr std::string_view kCameraFailedText = "The camera cannot be used: ";

  // No options: the package's defaults. A custom overlay is shown instead of the default one.
  explicit ScannerPage(const std::shared_ptr<ScanningOptions>& options = nullptr,
                       std::shared_ptr<ui::View> custom_overlay = nullptr);
  ~ScannerPage() override;

  // The options the page decodes with (a copy of those given).
  const ScanningOptions& options() const { return *options_; }

  // The scanning switch; any thread. Switching off stops at once: once it returns, nothing more is
  // delivered, not even for a frame being decoded. ScanResult handlers must not wait for the main
  // thread, which may be switching scanning off.
  bool is_scanning() const;
  void set_is_scanning(bool on);

  // The default overlay (also when a custom one is shown) and the custom overlay, if any.
  ScannerOverlay& default_overlay() { return *default_overlay_; }
  const std::shared_ptr<ui::View>& custom_overlay() const { return custom_overlay_; }
  std::string default_overlay_top_text() const { return default_overlay_->top_text(); }
  void set_default_overlay_top_text(std::string text) { default_overlay_->set_top_text(std::move(text)); }
  std::string default_overlay_bottom_text() const { return default_overlay_->bottom_text(); }
  void set_default_overlay_bottom_text(std::string text) {
    default_overlay_->set_bottom_text(std::move(text));
  }
  bool default_overlay_show_flash_button() const { return default_overlay_->show_flash_button(); }
  void set_default_overlay_show_flash_button(bool shown) { default_overlay_->set_show_flash_button(shown); }

  // Where frames come from instead of the camera (image files, frames handed over); none goes back to
  // the camera. The source is the given one, or else the camera in use.
  void set_frame_source(std::shared_ptr<FrameSource> source);
  std::shared_ptr<FrameSource> frame_source() const;
  // What the page knows of its source (main thread), and the failure when it failed.
  SourceStatus source_status() const { return status_; }
  const std::string& source_failure() const { return failure_; }
  // The text shown in place of the camera picture; empty while frames come.
  std::string status_text() const;

  // Frames taken from the source and dealt with, delivered or not; waiting for a count of them (any
  // thread). For heads and tests that feed frames and want to know when one was decoded.
  std::uint64_t analysed_frames() const;
  bool wait_for_analysed_frames(std::uint64_t count, std::chrono::milliseconds limit) const;

  // Raised on the worker thread with each decoded barcode while scanning is on.
  ui::Event<ScanResult> scan_result;

 protected:
  void on_appearing() override;
  void on_disappearing() override;

 private:
  void show_status(SourceStatus status, std::string failure);

  std::shared_ptr<ScanningOptions> options_;
  std::shared_ptr<ScannerOverlay> default_overlay_;
  std::shared_ptr<ui::View> custom_overlay_;
  std::shared_ptr<ui::Label> status_label_;
  std::shared_ptr<detail::ScanWorker> worker_;
  ui::ScopedSubscription<ui::EventArgs> flash_subscription_;
  SourceStatus status_ = SourceStatus::NotStarted;
  std::string failure_;
};

}  // namespace platform::scanner
