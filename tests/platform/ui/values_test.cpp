/*
 * Pins down the text forms of the toolkit's value types and the conversions that bindings and
 * markup rely on. Parsing a type directly reports bad text as an invalid argument, whereas
 * convert_value, which goes by the target type, reports a failed cast. Per-platform values depend
 * on the global platform name, so the test that changes it sets it back.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/core/value_conversion.h"
#include "platform/ui/services/device.h"
#include "platform/ui/values/color.h"
#include "platform/ui/values/enums.h"
#include "platform/ui/values/font.h"
#include "platform/ui/values/grid_length.h"
#include "platform/ui/values/image_source.h"
#include "platform/ui/values/layout_options.h"
#include "platform/ui/values/on_platform.h"
#include "platform/ui/values/thickness.h"
#include "platform/ui/views/text_views.h"

namespace platform::ui {
namespace {

TEST(ValuesTest, ColoursParseFromHexAndNames) {
  EXPECT_EQ(Color::from_hex("#51A54D"), Color::from_rgb(0x51, 0xA5, 0x4D));
  // With eight digits the first two are the alpha: 0x70 is 112.
  EXPECT_EQ(Color::from_hex("#70000000"), Color::from_rgba(0, 0, 0, 112));
  // The leading sign is optional, and each of three digits is doubled, so "FFF" means FFFFFF.
  EXPECT_EQ(Color::from_hex("FFF"), Color::White);
  EXPECT_EQ(Color::parse("whitesmoke"), Color::WhiteSmoke);
  // Components are fractions of 255, and 0xB4 is 180.
  EXPECT_EQ(Color::from_hex("#B4FFFFFF").a(), 180 / 255.0);
  EXPECT_EQ(Color::from_rgb(0x51, 0xA5, 0x4D).to_hex(), "#FF51A54D");
  EXPECT_EQ(Color::Transparent.a(), 0.0);
  // Five digits fit none of the accepted lengths.
  EXPECT_THROW(Color::from_hex("#12345"), std::invalid_argument);
  EXPECT_THROW(Color::parse("notacolour"), std::invalid_argument);
}

TEST(ValuesTest, TheDefaultColourIsAllZeroInTheDefaultMode) {
  Color colour;
  EXPECT_TRUE(colour.is_default());
  EXPECT_EQ(colour.r() + colour.g() + colour.b() + colour.a(), 0.0);
  EXPECT_NE(colour, Color(0, 0, 0, 0));  // the same components in RGB mode are a real colour
  EXPECT_EQ(Color::Default, colour);
}

TEST(ValuesTest, LayoutTextsParse) {
  EXPECT_EQ(Thickness::parse("10"), Thickness(10));
  // Two numbers are repeated for the opposite sides, so "10, 5" becomes 10, 5, 10, 5. The space
  // after the comma is accepted.
  EXPECT_EQ(Thickness::parse("10, 5"), Thickness(10, 5, 10, 5));
  EXPECT_EQ(Thickness::parse("0,-5,0,0"), Thickness(0, -5, 0, 0));
  EXPECT_THROW(Thickness::parse("1,2,3"), std::invalid_argument);
  EXPECT_EQ(LayoutOptions::parse("CenterAndExpand"), LayoutOptions::CenterAndExpand);
  EXPECT_EQ(LayoutOptions::parse("end"), LayoutOptions::End);
  EXPECT_EQ(LayoutOptions::FillAndExpand.name(), "FillAndExpand");
  EXPECT_THROW(LayoutOptions::parse("Middle"), std::invalid_argument);
  EXPECT_EQ(GridLength::parse("Auto"), GridLength::Auto);
  EXPECT_EQ(GridLength::parse("*"), GridLength::Star);
  EXPECT_EQ(GridLength::parse("2*"), GridLength(2, GridUnitType::Star));
  EXPECT_EQ(GridLength::parse("40"), GridLength(40));
  // A grid length cannot be negative, although a thickness can, as "0,-5,0,0" above shows.
  EXPECT_THROW(GridLength::parse("-1"), std::invalid_argument);
  EXPECT_EQ(parse_font_attributes("Bold,Italic"), FontAttributes::Bold | FontAttributes::Italic);
  EXPECT_EQ(parse_text_alignment("Center"), TextAlignment::Center);
  // A size name is resolved for the element type passed along, while a plain number such as "12.5"
  // is taken as it is.
  EXPECT_EQ(parse_font_size("Small", rtti::type_of<Label>()),
            named_font_size(NamedSize::Small, rtti::type_of<Label>()));
  EXPECT_EQ(parse_font_size("12.5", rtti::type_of<Label>()), 12.5);
}

TEST(ValuesTest, PerPlatformValuesFollowTheRunningPlatform) {
  // The value is picked when it is read and not when it is built: the same object gives 12 on iOS
  // and 14 once the name is WinPhone.
  OnPlatform<double> size(12, 12, 14);
  EXPECT_TRUE(size.has_values());
  EXPECT_EQ(size.value(), 12);
  Device::set_runtime_platform("WinPhone");
  EXPECT_EQ(size.value(), 14);
  // Converting to double unwraps the per-platform object and gives the value for the current
  // platform.
  EXPECT_EQ(convert_value(std::make_shared<OnPlatform<double>>(size), rtti::type_of<double>()).as<double>(),
            14);
  Device::set_runtime_platform(std::string(Device::iOS));
  EXPECT_FALSE(OnPlatform<double>().has_values());
}

TEST(ValuesTest, ConversionsForBindingsAndMarkup) {
  // Everything converts to its text form.
  EXPECT_EQ(convert_value(3.0, rtti::type_of<std::string>()).as<std::string>(), "3");
  EXPECT_EQ(convert_value(2.5, rtti::type_of<std::string>()).as<std::string>(), "2.5");
  EXPECT_EQ(convert_value(true, rtti::type_of<std::string>()).as<std::string>(), "True");
  EXPECT_EQ(convert_value(std::int32_t{4}, rtti::type_of<double>()).as<double>(), 4.0);
  EXPECT_EQ(convert_value(5.0, rtti::type_of<std::int32_t>()).as<std::int32_t>(), 5);
  // A double becomes an integer only if no fraction is lost: 5.0 gives 5, while 5.5 throws and is
  // not rounded.
  EXPECT_THROW(convert_value(5.5, rtti::type_of<std::int32_t>()), InvalidCastError);
  EXPECT_EQ(convert_value(std::string("Red"), rtti::type_of<Color>()).as<Color>(), Color::Red);
  auto image =
      convert_value(std::string("icon.png"), rtti::type_of<ImageSource>()).as<std::shared_ptr<ImageSource>>();
  EXPECT_EQ(image->describe(), "file:icon.png");
  // The kind of source follows from the text: one with a web scheme becomes a uri source, while
  // the bare "icon.png" above became a file source.
  auto web = ImageSource::from_text("https://127.0.0.1/a.png");
  EXPECT_EQ(web->describe(), "uri:https://127.0.0.1/a.png");
  EXPECT_THROW(convert_value(std::string("x"), rtti::type_of<Thickness>()), InvalidCastError);
  // A named colour and one built from its components compare equal.
  EXPECT_TRUE(values_equal(Color::Red, Color::from_rgb(255, 0, 0)));
}

}  // namespace
}  // namespace platform::ui
