/*
 * Checks layouts that draw a single thin line, each a grid whose only child is a coloured box. The
 * tests look both at what the line requests and at the size it gets in a real layout pass, and at
 * which settings of the outer view reach the line. The preset views are then compared with a table
 * of thicknesses and colours.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/views/bordered_layouts.h"
#include "core/views/shared_values.h"
#include "core/views/thin_line_views.h"
#include "platform/ui/layout_pass/layout_pass.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/views/image_and_box.h"

namespace varrowick {
namespace {

using platform::ui::BoxView;
using platform::ui::Color;

// Gives null if the only child is not a box. The count is merely expected and not asserted, so the
// function goes on after a mismatch.
std::shared_ptr<BoxView> line_in(const platform::ui::Grid& layout) {
  EXPECT_EQ(layout.children().count(), 1);
  return std::dynamic_pointer_cast<BoxView>(layout.children().at(0));
}

// Lays the view out in a page 300 wide and gives the line's laid-out size.
platform::ui::Size laid_out_line(const std::shared_ptr<platform::ui::Grid>& view) {
  // The view sits in a stack inside the page, so it gets the page's width of 300 while its height
  // comes from its own request.
  auto page = std::make_shared<platform::ui::ContentPage>();
  auto stack = std::make_shared<platform::ui::StackLayout>();
  stack->children().add(view);
  page->set_content(stack);
  platform::ui::lay_out(*page, {300, 600});
  auto line = line_in(*view);
  return {line->width(), line->height()};
}

TEST(BorderedLayout1Test, AnUnsetLayoutShowsAHairlineAcrossItsWidthInItsOwnColour) {
  auto view = std::make_shared<BorderedLayout1>();
  auto line = line_in(*view);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->height_request(), 0.5);
  // A request of -1 means that none is set, so the line takes the width it is offered: 300 in the
  // layout below.
  EXPECT_EQ(line->width_request(), -1.0);
  EXPECT_EQ(line->color(), Color::from_hex("#DCDCDC"));
  // The line has a colour although the view's own property is unset, so the initial colour does
  // not come from that property.
  EXPECT_TRUE(view->Color().is_default());
  auto size = laid_out_line(view);
  EXPECT_EQ(size.width, 300.0);
  EXPECT_EQ(size.height, 0.5);
}

TEST(BorderedLayout1Test, ColourAndHeightRequestReachTheLineDefaultColourToo) {
  auto view = std::make_shared<BorderedLayout1>();
  auto line = line_in(*view);
  view->SetColor(Color::Red);
  EXPECT_EQ(line->color(), Color::Red);
  view->set_height_request(2);
  EXPECT_EQ(line->height_request(), 2.0);
  EXPECT_EQ(laid_out_line(view).height, 2.0);
  // Setting the default colour passes it on as it is; the line does not return to its initial
  // #DCDCDC.
  view->SetColor(Color::Default);
  EXPECT_EQ(line->color(), Color::Default);
}

TEST(BorderedLayout2Test, OnlyTheColourReachesTheLine) {
  auto view = std::make_shared<BorderedLayout2>();
  auto line = line_in(*view);
  EXPECT_EQ(line->width_request(), 0.5);
  EXPECT_EQ(line->height_request(), -1.0);
  EXPECT_EQ(line->color(), Color::from_hex("#C8C7CC"));
  // Neither request may reach the line: it stays 0.5 wide with no height request. In
  // BorderedLayout1 the height request is passed on.
  view->set_height_request(4);
  view->set_width_request(10);
  EXPECT_EQ(line->height_request(), -1.0);
  EXPECT_EQ(line->width_request(), 0.5);
  view->SetColor(Color::Blue);
  EXPECT_EQ(line->color(), Color::Blue);
}

TEST(ThinLineViewTest, EachHasItsPresetThicknessAndColour) {
  struct Case {
    std::string name;
    // Each view is built by a function, so it is created inside its own trace and a failure
    // carries its name. The common return type works because the presets derive from
    // BorderedLayout1.
    std::function<std::shared_ptr<BorderedLayout1>()> make;
    double thickness;
    Color color;
  };
  const Case cases[] = {
      {"ThinLineView1", [] { return std::make_shared<ThinLineView1>(); }, 0.5, Color::from_hex("#E0E0E0")},
      {"ThinLineView2", [] { return std::make_shared<ThinLineView2>(); }, 0.5, Color::from_hex("#CCCCCC")},
      {"ThinLineView3", [] { return std::make_shared<ThinLineView3>(); }, 1.0, Color::from_hex("#CCCCCC")},
      {"ThinLineView4", [] { return std::make_shared<ThinLineView4>(); }, 0.5, Color::from_hex("#51A54D")},
      {"ThinLineView5", [] { return std::make_shared<ThinLineView5>(); }, 0.5, Color::from_hex("#4E4E4E")},
      {"ThinLineView6", [] { return std::make_shared<ThinLineView6>(); }, 0.5, kSharedColor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = c.make();
    auto line = line_in(*view);
    // The preset must be set on the view and also arrive at the line, in its request and after
    // layout. Unlike a plain BorderedLayout1, a preset view reports its colour itself.
    EXPECT_EQ(view->height_request(), c.thickness);
    EXPECT_EQ(line->height_request(), c.thickness);
    EXPECT_EQ(view->Color(), c.color);
    EXPECT_EQ(line->color(), c.color);
    EXPECT_EQ(laid_out_line(view).height, c.thickness);
  }
}

}  // namespace
}  // namespace varrowick
