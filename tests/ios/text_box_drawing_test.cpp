// The text box as the window draws it: its renderer's native field without a border, and the field's
// line layer as one line along its bottom edge.

#include <gtest/gtest.h>

#include <memory>

#include "core/views/text_box.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/page.h"
#include "platform/uikit/head/toolkit_screen.h"
#include "platform/uikit/window/window_screen.h"

namespace varrowick::ios {
namespace {

using platform::ui::Color;

TEST(TextBoxDrawingTest, ALineColourDrawsOneLineAlongTheBottomEdgeAndNoFieldBorder) {
  platform::tasks::MainLoop loop;
  auto application = std::make_shared<platform::ui::Application>();
  auto page = std::make_shared<platform::ui::ContentPage>();
  page->set_background_color(Color::White);
  auto stack = std::make_shared<platform::ui::StackLayout>();
  stack->set_padding(platform::ui::Thickness(20));
  auto lined = std::make_shared<TextBox>();
  lined->set_placeholder("User name");
  lined->SetLineColor(Color::from_rgb(0xE1, 0x23, 0x23));
  auto plain = std::make_shared<TextBox>();
  plain->set_placeholder("Password");
  stack->children().add(lined);
  stack->children().add(plain);
  page->set_content(stack);
  application->set_main_page(page);
  platform::uikit::head::ToolkitScreen toolkit({300, 200});
  toolkit.show(application);
  platform::uikit::window::WindowScreen screen(toolkit);

  for (double scale : {1.0, 2.0}) {
    auto image = screen.render(scale);
    cairo_surface_flush(image.get());
    auto pixel = [&](double x, double y) {
      const auto* row = cairo_image_surface_get_data(image.get()) +
                        static_cast<int>(y * scale) * cairo_image_surface_get_stride(image.get());
      return reinterpret_cast<const std::uint32_t*>(row)[static_cast<int>(x * scale)] & 0xFFFFFFu;
    };
    const double left = 20;
    const double bottom = 20 + lined->height();
    EXPECT_EQ(pixel(left + 50, bottom - 0.5), 0xE12323u) << scale;
    EXPECT_EQ(pixel(left + 50, bottom - 1.5), 0xFFFFFFu) << "one point high at " << scale;
    EXPECT_EQ(pixel(left + 50, bottom + 0.5), 0xFFFFFFu) << scale;
    // The lined field has no border of its own; the plain one keeps the rounded field's border.
    EXPECT_EQ(pixel(left + 0.5, 20 + lined->height() / 2), 0xFFFFFFu) << scale;
    EXPECT_NE(pixel(left + 0.5, plain->y() + plain->height() / 2), 0xFFFFFFu) << scale;
  }
}

}  // namespace
}  // namespace varrowick::ios
