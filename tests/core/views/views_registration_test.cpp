/*
 * Checks the core views from two sides: through the runtime type registry, which finds them by
 * name and creates them, and directly as C++ objects whose properties are read back. The platform
 * test also changes a process-wide setting, so it has to put the old value back before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/views/platform_styled_view.h"
#include "core/views/text_box.h"
#include "platform/rtti/rtti.h"
#include "platform/ui/services/device.h"

namespace varrowick {
namespace {

using platform::rtti::Registry;
using platform::ui::Color;

TEST(ViewsRegistrationTest, MarkupCanCreateEveryViewByItsFullName) {
  for (const char* name :
       {"TextBox", "BorderedLayout1", "BorderedLayout2", "ThinLineView1", "ThinLineView2", "ThinLineView3",
        "ThinLineView4", "ThinLineView5", "ThinLineView6", "PlatformStyledView"}) {
    SCOPED_TRACE(name);
    // The lookup key is the namespace plus the short name, for example "Varrowick.TextBox".
    const auto* type = Registry::instance().find_type(std::string("Varrowick.") + name);
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->assembly(), nullptr);
    EXPECT_EQ(type->assembly()->name(), "Varrowick");
    auto made = type->create_instance().object();
    ASSERT_TRUE(made);
    // Compares addresses: the created object must report the very descriptor it was made from, not
    // merely one with an equal name.
    EXPECT_EQ(&made->runtime_type(), type);
  }
}

TEST(TextBoxTest, LineColourStartsAsTheDefaultColourAndIsReachableByName) {
  auto box = std::make_shared<TextBox>();
  EXPECT_TRUE(box->LineColor().is_default());
  EXPECT_FALSE(box->placeholder_color().is_default());
  box->SetLineColor(Color::Red);
  EXPECT_EQ(box->LineColor(), Color::Red);

  const auto& type = box->runtime_type();
  const platform::rtti::FieldInfo* field = nullptr;
  for (const auto* f : type.fields()) {
    if (f->name == "LineColorProperty") {
      field = f;
    }
  }
  ASSERT_NE(field, nullptr);
  // The property is a static member, so the field is read with an empty target instead of the box.
  EXPECT_EQ(field->get({}).as<std::shared_ptr<platform::ui::BindableProperty>>(), TextBox::LineColorProperty);
  EXPECT_EQ(TextBox::LineColorProperty->name(), "LineColor");
  EXPECT_EQ(TextBox::LineColorProperty->default_binding_mode(), platform::ui::BindingMode::OneWay);
}

TEST(PlatformStyledViewTest, TextFollowsTheRunningPlatform) {
  struct Case {
    std::string platform;
    std::string text;
  };
  // "UWP" stands for a platform without a text of its own, which leaves the text empty.
  const Case cases[] = {{"iOS", "Running on iOS"}, {"Android", "Running on Android"}, {"UWP", ""}};
  const auto before = platform::ui::Device::runtime_platform();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.platform);
    platform::ui::Device::set_runtime_platform(c.platform);
    // Built anew in each pass, after the platform is set, so no view carries over from the
    // previous case.
    PlatformStyledView view;
    EXPECT_EQ(view.text(), c.text);
    EXPECT_EQ(view.horizontal_options(), platform::ui::LayoutOptions::Center);
    EXPECT_EQ(view.vertical_options(), platform::ui::LayoutOptions::Center);
    EXPECT_EQ(view.max_lines(), 1);
  }
  // Reached even when a check above fails, since EXPECT carries on where ASSERT would return and
  // leave the last case's platform set.
  platform::ui::Device::set_runtime_platform(before);
}

}  // namespace
}  // namespace varrowick
