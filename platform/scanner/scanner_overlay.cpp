/*
 * Builds a grid with a text band at the top, another near the bottom and a flash button under it,
 * leaving the middle row free. Changing a bindable property runs show_texts, which copies the
 * values of all three into the child views. A click on the button is raised again as
 * flash_clicked; switching the torch is left to whoever listens.
 */
#include "platform/scanner/scanner_overlay.h"

#include "platform/scanner/scanner_module.h"

namespace platform::scanner {
namespace {

constexpr double kTextSize = 17.0;
constexpr double kTextPadding = 16.0;
// Light text on a dark band, readable over any camera picture.
const ui::Color kBandColor = ui::Color::from_rgba(0, 0, 0, 160);

std::shared_ptr<ui::Label> band_label() {
  auto label = std::make_shared<ui::Label>();
  label->set_text_color(ui::Color::White);
  label->set_background_color(kBandColor);
  label->set_font_size(kTextSize);
  label->set_horizontal_text_alignment(ui::TextAlignment::Center);
  label->set_margin(ui::Thickness(0.0));
  label->set_horizontal_options(ui::LayoutOptions::Fill);
  return label;
}

// Shows the texts and the flash button as the overlay's properties say.
void show_texts(ScannerOverlay& overlay) {
  auto top = overlay.top_text();
  auto bottom = overlay.bottom_text();
  overlay.top_label().set_text(top);
  // An empty text hides its label, so no empty dark band is left over the picture.
  overlay.top_label().set_is_visible(!top.empty());
  overlay.bottom_label().set_text(bottom);
  overlay.bottom_label().set_is_visible(!bottom.empty());
  overlay.flash_button().set_is_visible(overlay.show_flash_button());
}

// One handler serves the three properties, since show_texts refreshes everything; the cast relies
// on their being declared for ScannerOverlay.
ui::BindablePropertyOptions shows_texts() {
  return ui::BindablePropertyOptions().with_changed(
      [](ui::BindableObject& overlay, const rtti::Value&, const rtti::Value&) {
        show_texts(static_cast<ScannerOverlay&>(overlay));
      });
}

}  // namespace

const ui::BindablePropertyPtr ScannerOverlay::TopTextProperty =
    ui::bindable<ScannerOverlay, std::string>("TopText", std::string(kDefaultTopText), shows_texts());
const ui::BindablePropertyPtr ScannerOverlay::BottomTextProperty =
    ui::bindable<ScannerOverlay, std::string>("BottomText", std::string(kDefaultBottomText), shows_texts());
const ui::BindablePropertyPtr ScannerOverlay::ShowFlashButtonProperty =
    ui::bindable<ScannerOverlay, bool>("ShowFlashButton", false, shows_texts());

ScannerOverlay::ScannerOverlay()
    : top_label_(band_label()), bottom_label_(band_label()), flash_button_(std::make_shared<ui::Button>()) {
  set_row_spacing(0.0);
  // The Star row takes the height the Auto rows leave, which keeps the middle clear and pushes the
  // lower label and button to the bottom.
  add_row(ui::GridLength::Auto)
      .add_row(ui::GridLength::Star)
      .add_row(ui::GridLength::Auto)
      .add_row(ui::GridLength::Auto);
  top_label_->set_vertical_options(ui::LayoutOptions::Start);
  bottom_label_->set_vertical_options(ui::LayoutOptions::End);
  flash_button_->set_text(std::string(kFlashButtonText));
  flash_button_->set_text_color(ui::Color::White);
  flash_button_->set_background_color(kBandColor);
  flash_button_->set_horizontal_options(ui::LayoutOptions::Center);
  flash_button_->set_margin(ui::Thickness(kTextPadding));
  add(top_label_, 0, 0);
  add(bottom_label_, 0, 2);
  add(flash_button_, 0, 3);
  // Re-raises the click with the overlay as sender. The subscription is the last member declared,
  // so it is destroyed before the button.
  flash_subscription_ = ui::ScopedSubscription<ui::EventArgs>(
      flash_button_->clicked,
      [this](rtti::Object&, const ui::EventArgs& args) { flash_clicked.raise(*this, args); });
  // Puts the default texts into the new labels and hides the button until ShowFlashButton is set.
  show_texts(*this);
}

PLATFORM_SCANNER_REGISTER(ScannerOverlay) {
  type.base<ui::Grid>().constructor();
}

}  // namespace platform::scanner
