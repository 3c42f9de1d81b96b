#pragma once
// ScannerOverlay: the scanner page's default overlay: a text above the camera picture, a text below it
// and a flash button that switches the torch.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/layouts/grid.h"
#include "platform/ui/views/text_views.h"

namespace platform::scanner {

class ScannerOverlay final : public ui::Grid {
  PLATFORM_RTTI_OBJECT(ScannerOverlay)
 public:
  PLATFORM_UI_BINDABLE(std::string, TopText, top_text);
  PLATFORM_UI_BINDABLE(std::string, BottomText, bottom_text);
  // Hidden unless set.
  PLATFORM_UI_BINDABLE(bool, ShowFlashButton, show_flash_button);

  static constexpr std::string_view kDefaultTopText = "Hold the camera up to the barcode";
  static constexpr std::string_view kDefaultBottomText = "About 15 cm away works best";
  static constexpr std::string_view kFlashButtonText = "Flash";

  ScannerOverlay();

  ui::Label& top_label() { return *top_label_; }
  ui::Label& bottom_label() { return *bottom_label_; }
  ui::Button& flash_button() { return *flash_button_; }

  // The flash button was clicked.
  ui::Event<ui::EventArgs> flash_clicked;

 private:
  std::shared_ptr<ui::Label> top_label_;
  std::shared_ptr<ui::Label> bottom_label_;
  std::shared_ptr<ui::Button> flash_button_;
  ui::ScopedSubscription<ui::EventArgs> flash_subscription_;
};

}  // namespace platform::scanner
