/*
 * Connects the scanning worker to what the user sees: results become the scan_result event, and
 * source status becomes a label over a black background. Appearing starts scanning and
 * disappearing stops it, both through set_is_scanning. Source and frame-count calls are passed on
 * to the worker. The torch goes through the IsTorchOn property, so a flash click and a program's
 * change take the same path to the worker.
 */
#include "platform/scanner/scanner_page.h"

#include "platform/markup/events.h"
#include "platform/scanner/camera_source.h"
#include "platform/scanner/detail/scan_worker.h"
#include "platform/scanner/scanner_module.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/views/image_and_box.h"

namespace platform::scanner {
namespace {

// The camera that the options ask for, on this machine; none when it has none.
std::shared_ptr<FrameSource> open_machine_camera(bool prefer_front) {
  // Having no camera gives a null source here rather than an exception.
  auto camera = choose_camera(find_cameras(), prefer_front);
  if (!camera) {
    return nullptr;
  }
  return CameraSource::open(camera->path);
}

std::shared_ptr<ui::View> camera_picture() {
  auto picture = std::make_shared<ui::BoxView>();
  picture->set_color(ui::Color::Black);
  picture->set_horizontal_options(ui::LayoutOptions::Fill);
  picture->set_vertical_options(ui::LayoutOptions::Fill);
  return picture;
}

std::shared_ptr<ui::Label> centred_label() {
  auto label = std::make_shared<ui::Label>();
  label->set_text_color(ui::Color::White);
  label->set_horizontal_text_alignment(ui::TextAlignment::Center);
  label->set_horizontal_options(ui::LayoutOptions::Center);
  label->set_vertical_options(ui::LayoutOptions::Center);
  label->set_is_visible(false);
  return label;
}

}  // namespace

const ui::BindablePropertyPtr ScannerPage::IsTorchOnProperty = ui::bindable<ScannerPage, bool>(
    "IsTorchOn", false,
    ui::BindablePropertyOptions().with_changed(
        [](ui::BindableObject& page, const rtti::Value&, const rtti::Value& on) {
          // Uses worker_ unchecked, so the property must not change before the constructor has
          // created the worker.
          static_cast<ScannerPage&>(page).worker_->set_torch(on.as<bool>());
        }));

// The options are copied, so later changes to the caller's object do not reach this page; null
// gives defaults. The default overlay is created even when a custom one is shown, as the flash
// subscription below needs it.
ScannerPage::ScannerPage(const std::shared_ptr<ScanningOptions>& options,
                         std::shared_ptr<ui::View> custom_overlay)
    : options_(options ? std::make_shared<ScanningOptions>(*options) : std::make_shared<ScanningOptions>()),
      default_overlay_(std::make_shared<ScannerOverlay>()),
      custom_overlay_(std::move(custom_overlay)),
      status_label_(centred_label()) {
  detail::ScanWorker::Callbacks callbacks;
  // The worker holds the page alive around each call, so `this` is valid in them.
  callbacks.deliver = [this](const ScanResult& result) { scan_result.raise(*this, result); };
  callbacks.status_changed = [this](SourceStatus status, const std::string& failure) {
    // The label is changed on the main loop, not in the callback. The task holds a weak pointer,
    // so a queued task neither prolongs the page's life nor touches a page destroyed before it
    // runs.
    tasks::post_to_main([page = weak_from_this(), status, failure] {
      if (auto alive = std::static_pointer_cast<ScannerPage>(page.lock())) {
        alive->show_status(status, failure);
      }
    });
  };
  worker_ = std::make_shared<detail::ScanWorker>(*options_, &open_machine_camera, std::move(callbacks));

  auto layers = std::make_shared<ui::Grid>();
  // The layers share cell 0,0 and so overlap: the picture, the status label, then either the
  // custom or the default overlay.
  layers->add(camera_picture(), 0, 0);
  layers->add(status_label_, 0, 0);
  layers->add(custom_overlay_ ? custom_overlay_ : default_overlay_, 0, 0);
  set_content(layers);
  flash_subscription_ = ui::ScopedSubscription<ui::EventArgs>(
      default_overlay_->flash_clicked,
      [this](rtti::Object&, const ui::EventArgs&) { set_is_torch_on(!is_torch_on()); });
}

ScannerPage::~ScannerPage() {
  // The callbacks capture this page, so the worker is stopped before the members are destroyed.
  worker_->stop();
}

bool ScannerPage::is_scanning() const {
  return worker_->scanning();
}

void ScannerPage::set_is_scanning(bool on) {
  // The weak pointer is empty unless a shared_ptr already owns the page, so scanning must not be
  // started from the constructor.
  worker_->set_scanning(on, weak_from_this());
}

void ScannerPage::set_frame_source(std::shared_ptr<FrameSource> source) {
  worker_->set_source(std::move(source));
}

std::shared_ptr<FrameSource> ScannerPage::frame_source() const {
  return worker_->source();
}

std::string ScannerPage::status_text() const {
  return status_label_->text();
}

std::uint64_t ScannerPage::analysed_frames() const {
  return worker_->analysed_frames();
}

bool ScannerPage::wait_for_analysed_frames(std::uint64_t count, std::chrono::milliseconds limit) const {
  return worker_->wait_for_analysed_frames(count, limit);
}

void ScannerPage::on_appearing() {
  ContentPage::on_appearing();
  set_is_scanning(true);
}

void ScannerPage::on_disappearing() {
  // The reverse of on_appearing: scanning is switched off before the base class handles the event.
  set_is_scanning(false);
  ContentPage::on_disappearing();
}

void ScannerPage::show_status(SourceStatus status, std::string failure) {
  status_ = status;
  failure_ = std::move(failure);
  // The text stays empty for any status but NoCamera and Failed, which hides the label; a later
  // good status thus removes an old message.
  std::string text;
  if (status == SourceStatus::NoCamera) {
    text = kNoCameraText;
  } else if (status == SourceStatus::Failed) {
    text = std::string(kCameraFailedText) + failure_;
  }
  status_label_->set_text(text);
  status_label_->set_is_visible(!text.empty());
}

PLATFORM_SCANNER_REGISTER(ScannerPage) {
  type.base<ui::ContentPage>()
      .constructor()
      .constructor_with<std::shared_ptr<ScanningOptions>, std::shared_ptr<ui::View>>()
      .property("IsScanning", &ScannerPage::is_scanning, &ScannerPage::set_is_scanning)
      .property("DefaultOverlayTopText", &ScannerPage::default_overlay_top_text,
                &ScannerPage::set_default_overlay_top_text)
      .property("DefaultOverlayBottomText", &ScannerPage::default_overlay_bottom_text,
                &ScannerPage::set_default_overlay_bottom_text)
      .property("DefaultOverlayShowFlashButton", &ScannerPage::default_overlay_show_flash_button,
                &ScannerPage::set_default_overlay_show_flash_button)
      .property("CustomOverlay", [](const ScannerPage& page) { return page.custom_overlay(); });
}

namespace {

// Defined for its side effect: the initialiser registers the event during static initialisation,
// and the value itself is not used.
[[maybe_unused]] const bool kEventsRegistered = [] {
  markup::register_event("ScanResult", &ScannerPage::scan_result);
  return true;
}();

}  // namespace
}  // namespace platform::scanner
