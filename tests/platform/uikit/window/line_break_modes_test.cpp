// Each line-break mode of a label drawn as the toolkit defines it, in a label two lines high that its
// text does not fit: no-wrap clips the one line at the label's edge, the truncating modes put an
// ellipsis at the start, middle or end of the one line, the wrapping modes break between words or
// between any characters and show the whole lines the label holds. One reference picture per mode.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/tasks/main_loop.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/views/text_views.h"
#include "platform/uikit/head/toolkit_screen.h"
#include "platform/uikit/window/testing/snapshot_match.h"
#include "platform/uikit/window/window_screen.h"

namespace platform::uikit::window::testing {
namespace {

const std::filesystem::path kReferences =
    std::filesystem::path(VARROWICK_SOURCE_DIR) / "tests/platform/uikit/window/snapshots";
constexpr ui::Size kScreen{200, 64};
// Two lines of 17-point text, and less wide than the text's first two words and a half.
constexpr double kLabelWidth = 150;
constexpr double kLabelHeight = 44;

struct Ink {
  int left = -1;
  int right = -1;
  int top = -1;
  int bottom = -1;
  bool any() const { return right >= 0; }
};

// Where the dark pixels (text) of the image are.
Ink ink_of(cairo_surface_t* image) {
  cairo_surface_flush(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  Ink ink;
  for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
    for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
      const auto pixel = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
      if ((pixel & 0xFF) < 0x60) {
        ink.left = ink.left < 0 ? x : std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = ink.top < 0 ? y : ink.top;
        ink.bottom = y;
      }
    }
  }
  return ink;
}

struct ModeCase {
  ui::LineBreakMode mode;
  const char* reference;
};

TEST(LineBreakModesTest, EachModeDrawsAsTheToolkitDefinesItWithinTheLabel) {
  tasks::MainLoop loop;
  for (const auto& c : {ModeCase{ui::LineBreakMode::NoWrap, "line_break_no_wrap.png"},
                        ModeCase{ui::LineBreakMode::WordWrap, "line_break_word_wrap.png"},
                        ModeCase{ui::LineBreakMode::CharacterWrap, "line_break_character_wrap.png"},
                        ModeCase{ui::LineBreakMode::HeadTruncation, "line_break_head_truncation.png"},
                        ModeCase{ui::LineBreakMode::MiddleTruncation, "line_break_middle_truncation.png"},
                        ModeCase{ui::LineBreakMode::TailTruncation, "line_break_tail_truncation.png"}}) {
    auto label = std::make_shared<ui::Label>();
    label->set_text("Counted items are sent when you submit them, one by one.");
    label->set_line_break_mode(c.mode);
    label->set_width_request(kLabelWidth);
    label->set_height_request(kLabelHeight);
    label->set_horizontal_options(ui::LayoutOptions::Start);
    label->set_vertical_options(ui::LayoutOptions::Start);
    label->set_margin(ui::Thickness(10));
    label->set_background_color(ui::Color::from_rgb(0xE8, 0xE8, 0xE8));
    auto page = std::make_shared<ui::ContentPage>();
    page->set_content(label);
    auto application = std::make_shared<ui::Application>();
    application->set_main_page(page);
    head::ToolkitScreen toolkit(kScreen);
    toolkit.show(application);
    WindowScreen screen(toolkit);
    auto image = screen.render(1.0);

    auto match = match_snapshot(image.get(), kReferences / c.reference);
    EXPECT_TRUE(match.matches) << c.reference << ": " << match.message;
    // Nothing is drawn beyond the label's frame, neither past its side nor over what lies below it.
    const auto ink = ink_of(image.get());
    ASSERT_TRUE(ink.any()) << c.reference;
    EXPECT_GE(ink.left, 10) << c.reference;
    EXPECT_LT(ink.right, 10 + kLabelWidth) << c.reference;
    EXPECT_LT(ink.bottom, 10 + kLabelHeight) << c.reference;
    const bool one_line = ink.bottom - ink.top < 22;
    EXPECT_EQ(one_line, c.mode != ui::LineBreakMode::WordWrap && c.mode != ui::LineBreakMode::CharacterWrap)
        << c.reference;
  }
}

}  // namespace
}  // namespace platform::uikit::window::testing
