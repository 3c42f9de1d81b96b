/*
 * Feeds a picture from disk to a scanner page as if it were a camera frame, and builds the pop-up
 * that asks for its path. Enter in the path field and the Scan button both run scan(), which
 * tidies the typed text, calls scan_image_file and turns an exception into the fault label's text.
 * The pop-up holds its scanner page weakly, so that page may be gone by the time the user scans.
 */
#include "platform/uikit/window/scan_from_file.h"

#include <cstdlib>

#include "platform/errors/errors.h"
#include "platform/rtti/builder.h"
#include "platform/scanner/frame_decoding.h"
#include "platform/scanner/frame_queue.h"
#include "platform/scanner/image_file.h"
#include "platform/tasks/detached.h"
#include "platform/ui/layouts/content_view.h"
#include "platform/ui/layouts/grid.h"
#include "platform/ui/layouts/stack_layout.h"

namespace platform::uikit::window {
namespace {

constexpr double kPanelWidth = 340;
constexpr auto kFaultColor = ui::Color::from_rgb(0xD7, 0x00, 0x15);

// What the user typed as a path: surrounding blanks and quotes (a path pasted from a file manager) go, and
// a leading "~/" is the home folder.
std::filesystem::path typed_path(std::string text) {
  // Only the ends are trimmed, so blanks and quotes inside a name stay: with HOME=/home/u, a
  // quoted '~/my pic.png' becomes /home/u/my pic.png. Text of nothing but blanks and quotes gives
  // an empty path, which scan() answers with its own message.
  const auto first = text.find_first_not_of(" \t'\"");
  const auto last = text.find_last_not_of(" \t'\"");
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  if (text.starts_with("~/")) {
    // Without an absolute HOME the "~/" stays in the path as typed.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
      return std::filesystem::path(home) / text.substr(2);
    }
  }
  return text;
}

std::shared_ptr<ui::Button> panel_button(const std::string& text) {
  auto button = std::make_shared<ui::Button>();
  button->set_text(text);
  return button;
}

}  // namespace

void scan_image_file(scanner::ScannerPage& page, const std::filesystem::path& path) {
  auto frame = scanner::load_grey_image(path);
  // Checked here rather than left to the page: a picture that holds no barcode would go by unremarked,
  // and handing it over would take the page off its own source (and its "No camera found").
  if (!scanner::decode_frame(frame, page.options())) {
    throw NoBarcodeError("No barcode was found in " + path.string());
  }
  // The frame is given up to the queue here, so decoding has to come first. A refused push becomes
  // an exception, which scan() shows like any other fault.
  if (!scanner::handed_frames(page)->push(std::move(frame))) {
    throw InvalidOperationError("The scanner is still busy with earlier pictures; try again in a moment.");
  }
}

ScanFromFilePage::ScanFromFilePage(std::weak_ptr<scanner::ScannerPage> scanner)
    : scanner_(std::move(scanner)),
      path_(std::make_shared<ui::Entry>()),
      fault_(std::make_shared<ui::Label>()) {
  auto title = std::make_shared<ui::Label>();
  title->set_text(kScanFromFileText);
  title->set_font_attributes(ui::FontAttributes::Bold);
  path_->set_placeholder("Path of a PNG or JPEG file");
  // The result of scan() is dropped here and on the Scan button; the fault label is what tells the
  // user of a failure.
  path_->completed.subscribe([this](rtti::Object&, const ui::EventArgs&) { scan(); });
  fault_->set_font_size(13);
  fault_->set_text_color(kFaultColor);

  auto cancel = panel_button("Cancel");
  cancel->clicked.subscribe([](rtti::Object&, const ui::EventArgs&) {
    tasks::start_detached(popup::PopupNavigation::instance().pop_async(), "close the scan pop-up");
  });
  auto scan_button = panel_button("Scan");
  scan_button->clicked.subscribe([this](rtti::Object&, const ui::EventArgs&) { scan(); });
  auto buttons = std::make_shared<ui::Grid>();
  buttons->add_column(ui::GridLength::Star).add_column(ui::GridLength::Star);
  buttons->add(cancel, 0, 0);
  buttons->add(scan_button, 1, 0);

  auto stack = std::make_shared<ui::StackLayout>();
  stack->set_spacing(12);
  // The element type is spelled out because the parts are pointers to different classes, from
  // which a bare braced list could deduce no common type.
  for (const std::shared_ptr<ui::View>& part :
       std::initializer_list<std::shared_ptr<ui::View>>{title, path_, fault_, buttons}) {
    stack->children().add(part);
  }
  auto panel = std::make_shared<ui::Frame>();
  panel->set_background_color(ui::Color::from_rgb(0xFF, 0xFF, 0xFF));
  panel->set_corner_radius(12);
  panel->set_width_request(kPanelWidth);
  panel->set_horizontal_options(ui::LayoutOptions::Center);
  panel->set_vertical_options(ui::LayoutOptions::Center);
  panel->set_content(stack);
  set_content(panel);
}

bool ScanFromFilePage::scan() {
  // The locked pointer keeps the scanner page alive until scan() returns.
  auto page = scanner_.lock();
  if (!page) {
    fault_->set_text("The scanner page is closed.");
    return false;
  }
  const auto path = typed_path(path_->text());
  if (path.empty()) {
    fault_->set_text("Type the path of an image file first.");
    return false;
  }
  try {
    scan_image_file(*page, path);
  } catch (const std::exception& e) {
    fault_->set_text(e.what());
    return false;
  }
  // Wipes the fault of an earlier try. The pop-up is closed by a detached task, so true means the
  // picture was queued, not that the pop-up is gone.
  fault_->set_text("");
  tasks::start_detached(popup::PopupNavigation::instance().pop_async(), "close the scan pop-up");
  return true;
}

PLATFORM_RTTI_REGISTER(ScanFromFilePage, "Platform.UIKit.Window.ScanFromFilePage", "Platform.UIKit.Window") {
  type.base<popup::PopupPage>();
}

}  // namespace platform::uikit::window
