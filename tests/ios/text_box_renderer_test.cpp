/*
 * Checks the native field and the bottom line layer that TextBoxRenderer keeps for a TextBox,
 * under different line colours and orders of layout. Form puts the box on a page; a test sets the
 * colour, lays the page out and attaches the renderer with SetElement, in either order, then reads
 * the field's layers. Later layouts must reach the field without another SetElement. The last test
 * creates both classes by name from the native class registry.
 */
#include "ios/renderers/text_box_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "ios/renderers/border_line_layer.h"
#include "platform/ui/layout_pass/layout_pass.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/page.h"
#include "platform/uikit/ns_object.h"

namespace varrowick::ios {
namespace {

using platform::ui::Color;
using platform::uikit::CGColor;
using platform::uikit::CGRect;
using platform::uikit::UITextBorderStyle;

// A text box on a page that lays it out at a chosen width.
struct Form {
  std::shared_ptr<platform::ui::ContentPage> page = std::make_shared<platform::ui::ContentPage>();
  std::shared_ptr<TextBox> box = std::make_shared<TextBox>();
  std::shared_ptr<TextBoxRenderer> renderer = std::make_shared<TextBoxRenderer>();

  Form() {
    auto stack = std::make_shared<platform::ui::StackLayout>();
    stack->children().add(box);
    page->set_content(stack);
  }
  void lay_out(double width) { platform::ui::lay_out(*page, {width, 600}); }
  // Dereferences the renderer's control, so call it, and lines(), only after SetElement.
  platform::uikit::UITextField& field() const { return *renderer->control(); }
  // Skips layers of other types, so a size of one means exactly one border line whatever else the
  // field holds.
  std::vector<std::shared_ptr<BorderLineLayer>> lines() const {
    std::vector<std::shared_ptr<BorderLineLayer>> out;
    for (const auto& layer : field().layer().sublayers()) {
      if (auto line = std::dynamic_pointer_cast<BorderLineLayer>(layer)) {
        out.push_back(line);
      }
    }
    return out;
  }
  // Computed from the box at the time of the call, so it follows the last layout: a box 300 wide
  // and 40 high gives {0, 39, 300, 1}.
  CGRect bottom_edge() const { return {0, box->height() - 1.0, box->width(), 1.0}; }
};

TEST(TextBoxRendererTest, TheDefaultLineColourDrawsNoLineAndKeepsTheFieldsBorder) {
  Form form;
  form.lay_out(300);
  form.renderer->SetElement(form.box);
  ASSERT_TRUE(form.renderer->control());
  EXPECT_EQ(form.field().frame(), (CGRect{0, 0, 300, form.box->height()}));
  EXPECT_TRUE(form.field().layer().sublayers().empty());
  EXPECT_EQ(form.field().border_style, UITextBorderStyle::RoundedRect);
  form.lay_out(200);
  EXPECT_TRUE(form.field().layer().sublayers().empty());
}

TEST(TextBoxRendererTest, OneLineOnePointHighAlongTheBottomEdgeReusedOnEveryUpdate) {
  Form form;
  form.box->SetLineColor(Color::from_hex("#51A54D"));
  form.lay_out(300);
  form.renderer->SetElement(form.box);

  auto lines = form.lines();
  ASSERT_EQ(lines.size(), 1u);
  auto line = lines.front();
  EXPECT_EQ(line->frame, form.bottom_edge());
  EXPECT_EQ(line->frame.height, 1.0);
  EXPECT_EQ(line->border_width, 1.0);
  // Each hex pair becomes a fraction of 255: 0x51 is 81, so red is 81 / 255, about 0.318.
  EXPECT_EQ(line->border_color, (CGColor{0x51 / 255.0, 0xA5 / 255.0, 0x4D / 255.0, 1.0}));
  EXPECT_EQ(form.field().border_style, UITextBorderStyle::None);

  form.renderer->UpdateBorderLine();
  form.lay_out(250);
  ASSERT_EQ(form.lines().size(), 1u);
  // Compares pointers: the same layer must have been moved, not replaced by an equal one.
  EXPECT_EQ(form.lines().front(), line);
  EXPECT_EQ(line->frame, (CGRect{0, form.box->height() - 1.0, 250, 1.0}));
}

TEST(TextBoxRendererTest, TheDefaultColourLeavesAnExistingLineInItsLastColourAndPlace) {
  Form form;
  form.box->SetLineColor(Color::Red);
  form.lay_out(300);
  form.renderer->SetElement(form.box);
  auto line = form.lines().at(0);
  // A copy taken at width 300. Had the line followed the box to 200, the comparison below would
  // show it.
  const auto frame = line->frame;

  form.box->SetLineColor(Color::Default);
  form.lay_out(200);
  ASSERT_EQ(form.lines().size(), 1u);
  EXPECT_EQ(line->frame, frame);
  EXPECT_EQ(line->border_color, (CGColor{1, 0, 0, 1}));
}

TEST(TextBoxRendererTest, ALineMadeBeforeLayoutIsPlacedRightByTheLayout) {
  Form form;
  form.box->SetLineColor(Color::Blue);
  // No layout has run yet, so only the number of lines is checked here and the place after
  // lay_out.
  form.renderer->SetElement(form.box);
  ASSERT_EQ(form.lines().size(), 1u);

  form.lay_out(320);
  ASSERT_EQ(form.lines().size(), 1u);
  EXPECT_EQ(form.field().frame(), (CGRect{0, 0, 320, form.box->height()}));
  EXPECT_EQ(form.lines().front()->frame, form.bottom_edge());
}

TEST(TextBoxRendererTest, RendererAndLayerAreExportedUnderTheirNativeClassNames) {
  auto& registry = platform::uikit::NativeClassRegistry::instance();
  auto renderer = registry.create("Varrowick_iOS_Renderers_TextBoxRenderer");
  EXPECT_TRUE(std::dynamic_pointer_cast<TextBoxRenderer>(renderer));
  EXPECT_EQ(renderer->native_class_name(), "Varrowick_iOS_Renderers_TextBoxRenderer");
  auto layer = registry.create("Varrowick_iOS_Renderers_TextBoxRenderer_BorderLineLayer");
  EXPECT_TRUE(std::dynamic_pointer_cast<BorderLineLayer>(layer));
}

}  // namespace
}  // namespace varrowick::ios
