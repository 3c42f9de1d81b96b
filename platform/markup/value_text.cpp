/*
 * Converts markup text by its target type and keeps the result, or the means to repeat it, for
 * later builds. convert_text handles strings, types, flags and numbers itself, then tries the
 * enumeration names and last the toolkit's general converter; a text that does not convert ends as
 * a MarkupError with its position. TextValue converts on construction, so a bad text fails there
 * and not at the first get(), and is_shareable decides whether that result is kept or the text is
 * converted anew each time.
 */
#include "platform/markup/value_text.h"

#include <charconv>
#include <stdexcept>

#include "platform/markup/enumerations.h"
#include "platform/markup/type_lookup.h"
#include "platform/ui/core/text.h"
#include "platform/ui/core/value_conversion.h"
#include "platform/ui/values/font.h"

namespace platform::markup {
namespace {

constexpr std::string_view kFontSizeMember = "FontSize";

// from_chars accepts neither surrounding blanks nor a plus sign, so both are removed first. The
// whole word must be used up: " +12 " gives 12, "12px" stops at the p and gives none, and
// 3000000000 overflows 32 bits but fits 64.
template <class Integer>
std::optional<Integer> parse_integer(std::string_view text) {
  auto word = ui::text::trim(text);
  if (!word.empty() && word.front() == '+') {
    word.remove_prefix(1);
  }
  Integer value{};
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || word.empty()) {
    return std::nullopt;
  }
  return value;
}

[[noreturn]] void fail(std::string_view text, const rtti::Type& target, const TextContext& context,
                       const std::string& why = {}) {
  std::string message = "the text '" + excerpt(text) + "' is no " + target.full_name();
  if (!context.member_name.empty()) {
    message += " for '" + excerpt(context.member_name) + "'";
  }
  if (!why.empty()) {
    message += ": " + excerpt(why);
  }
  throw MarkupError(message, context.position);
}

}  // namespace

rtti::Value convert_text(std::string_view text, const rtti::Type& target, const TextContext& context) {
  // A nullable target converts as its element type, and error messages name that element type too.
  const rtti::Type& type = target.is_nullable() ? *target.element_type() : target;
  // Text for a string or a plain object is kept exactly as written, blanks included.
  if (&type == &rtti::type_of<std::string>() || &type == &rtti::type_of<rtti::Object>()) {
    return std::string(text);
  }
  if (&type == &rtti::type_of<const rtti::Type*>()) {
    if (context.namespaces == nullptr) {
      fail(text, type, context, "no namespaces to resolve it with");
    }
    return &find_type(resolve_type_name(text, *context.namespaces, context.position), context.position);
  }
  if (&type == &rtti::type_of<bool>()) {
    auto word = ui::text::trim(text);
    if (ui::text::iequals(word, "true")) {
      return true;
    }
    if (ui::text::iequals(word, "false")) {
      return false;
    }
    fail(text, type, context);
  }
  if (&type == &rtti::type_of<std::int32_t>()) {
    if (auto value = parse_integer<std::int32_t>(text)) {
      return *value;
    }
    fail(text, type, context);
  }
  if (&type == &rtti::type_of<std::int64_t>()) {
    if (auto value = parse_integer<std::int64_t>(text)) {
      return *value;
    }
    fail(text, type, context);
  }
  if (&type == &rtti::type_of<double>()) {
    if (auto value = ui::text::parse_double(text)) {
      return *value;
    }
    // Reached only when the text is no number, so "14" is taken as it is and only a text such as
    // "Medium" is looked up as a named size.
    if (context.member_name == kFontSizeMember && context.element_type != nullptr) {
      try {
        return ui::parse_font_size(text, *context.element_type);
      } catch (const std::invalid_argument& e) {
        fail(text, type, context, e.what());
      }
    }
    fail(text, type, context);
  }
  // Enumeration names go first; a type without a match there is left to the general converter.
  // Both exception types are caught to add the position and member that the converters do not
  // know.
  try {
    if (auto value = parse_enumeration(type, text)) {
      return *value;
    }
    return ui::convert_value(std::string(text), type);
  } catch (const std::invalid_argument& e) {
    fail(text, type, context, e.what());
  } catch (const InvalidCastError& e) {
    fail(text, type, context, e.what());
  }
}

bool is_shareable(const rtti::Value& value) {
  if (value.is_null() || !value.object()) {
    return true;
  }
  const rtti::Type* type = value.type();
  return type != nullptr && type->is_value_type();
}

// The first result is dropped when it is not shareable. Text and member name are copied into
// strings because the views may not outlive this call; the type pointers are kept as they are, so
// the types must outlive the TextValue.
TextValue::TextValue(std::string_view text, const rtti::Type& target, const TextContext& context) {
  shared_ = convert_text(text, target, context);
  if (!is_shareable(shared_)) {
    shared_ = {};
    per_build_ = std::make_shared<const PerBuild>(PerBuild{std::string(text), &target, context.element_type,
                                                           std::string(context.member_name),
                                                           context.namespaces, context.position});
  }
}

rtti::Value TextValue::get() const {
  // No PerBuild means the value is shareable, constant or empty.
  if (!per_build_) {
    return shared_;
  }
  const PerBuild& again = *per_build_;
  return convert_text(again.text, *again.target,
                      {again.element_type, again.member_name, again.namespaces, again.position});
}

}  // namespace platform::markup
