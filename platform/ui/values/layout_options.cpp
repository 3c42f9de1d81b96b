/*
 * Converts layout options to and from text and registers them with the toolkit. parse splits off
 * the optional expand suffix and looks up the remaining word; name joins the two again, so parsing
 * its result gives an equal value. Both rely on one name table.
 */
#include "platform/ui/values/layout_options.h"

#include <array>
#include <stdexcept>

#include "platform/ui/core/text.h"
#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/core/value_conversion.h"

namespace platform::ui {
namespace {

// The order must match the LayoutAlignment enumerators: parse casts an index to the enumeration
// and name casts back.
constexpr std::array<std::string_view, 4> kAlignmentNames{"Start", "Center", "End", "Fill"};
constexpr std::string_view kExpandSuffix = "AndExpand";

}  // namespace

LayoutOptions LayoutOptions::parse(std::string_view value) {
  auto word = text::trim(value);
  bool expands = false;
  // The word must be longer than the suffix, which keeps the subtraction from wrapping around and
  // leaves a bare "AndExpand" to fail the lookup. "CenterAndExpand" has 15 characters and the
  // suffix 9, so the comparison starts at 6 and "Center" remains, index 1.
  if (word.size() > kExpandSuffix.size() &&
      text::iequals(word.substr(word.size() - kExpandSuffix.size()), kExpandSuffix)) {
    expands = true;
    word.remove_suffix(kExpandSuffix.size());
  }
  for (std::size_t i = 0; i < kAlignmentNames.size(); ++i) {
    if (text::iequals(word, kAlignmentNames[i])) {
      return LayoutOptions(static_cast<LayoutAlignment>(i), expands);
    }
  }
  throw std::invalid_argument("not a layout option: '" + std::string(value) + "'");
}

std::string LayoutOptions::name() const {
  std::string out(kAlignmentNames[static_cast<std::size_t>(alignment)]);
  if (expands) {
    out += kExpandSuffix;
  }
  return out;
}

PLATFORM_UI_REGISTER(LayoutAlignment) {
  register_value_equality<LayoutAlignment>();
}

// Registers the eight ready-made options as static fields beside the parser, so code using the
// registration can name them without going through text.
PLATFORM_UI_REGISTER(LayoutOptions) {
  register_value_equality<LayoutOptions>();
  register_text_converter<LayoutOptions>([](std::string_view text) { return LayoutOptions::parse(text); });
  type.constructor()
      .constructor_with<LayoutAlignment, bool>()
      .static_method("Parse", [](const std::string& text) { return LayoutOptions::parse(text); })
      .static_field("Start", &LayoutOptions::Start)
      .static_field("Center", &LayoutOptions::Center)
      .static_field("End", &LayoutOptions::End)
      .static_field("Fill", &LayoutOptions::Fill)
      .static_field("StartAndExpand", &LayoutOptions::StartAndExpand)
      .static_field("CenterAndExpand", &LayoutOptions::CenterAndExpand)
      .static_field("EndAndExpand", &LayoutOptions::EndAndExpand)
      .static_field("FillAndExpand", &LayoutOptions::FillAndExpand);
}

}  // namespace platform::ui
