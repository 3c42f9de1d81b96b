/*
 * Implements the binding description and the text formatting for its string format. format_value
 * walks the format, copies literal text and passes the part after the colon of each "{0...}" to
 * format_one. That one turns the value into a number where the format asks for it, and otherwise
 * falls back to the plain text form.
 */
#include "platform/ui/binding/binding.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/core/value_conversion.h"

namespace platform::ui {
namespace {

// A failed conversion becomes an empty result, so format_one can fall back to text and not throw.
std::optional<double> number_of(const rtti::Value& value) {
  try {
    return convert_value(value, rtti::type_of<double>()).as<double>();
  } catch (const InvalidCastError&) {
    return std::nullopt;
  }
}

std::string group_thousands(const std::string& digits) {
  auto point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string rest = point == std::string::npos ? "" : digits.substr(point);
  bool negative = !whole.empty() && whole.front() == '-';
  if (negative) {
    whole.erase(0, 1);
  }
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains. For "-1234567.50" the sign and
    // ".50" are set aside, commas fall before indexes 1 and 4, and the result is "-1,234,567.50".
    if (i > 0 && (whole.size() - i) % 3 == 0) {
      grouped += ',';
    }
    grouped += whole[i];
  }
  return (negative ? "-" : "") + grouped + rest;
}

std::string format_one(const rtti::Value& value, const std::string& format) {
  if (format.empty() || value.is_null()) {
    return text_of(value);
  }
  char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(format.front())));
  auto number = number_of(value);
  if (!number || (kind != 'F' && kind != 'N' && kind != 'D')) {
    return text_of(value);
  }
  // Without a count, F and N use 2 decimals and D no padding. A count that does not start with a
  // number reads as 0.
  int digits = format.size() > 1 ? std::atoi(format.c_str() + 1) : (kind == 'D' ? 0 : 2);
  digits = std::clamp(digits, 0, 30);
  char buffer[128];
  if (kind == 'D') {
    // llround rounds halves away from zero, so 2.5 under "D3" gives "003".
    std::snprintf(buffer, sizeof buffer, "%0*lld", digits, static_cast<long long>(std::llround(*number)));
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, *number);
  return kind == 'N' ? group_thousands(buffer) : std::string(buffer);
}

}  // namespace

Binding::Binding(std::string path, BindingMode mode, std::string string_format) : path_(std::move(path)) {
  // The mode and format are private to BindingBase, so they are set through its setters.
  set_mode(mode);
  set_string_format(std::move(string_format));
}

std::string format_value(const std::string& format, const rtti::Value& value) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    // Doubled braces must be tested before placeholders: "{{0}}" then gives the literal "{0}" and
    // not the value.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      auto close = format.find('}', i);
      if (close != std::string::npos) {
        std::string inside = format.substr(i + 1, close - i - 1);
        auto colon = inside.find(':');
        std::string index = inside.substr(0, colon);
        // Any other index, such as "{1}", and an unclosed brace fall through and are copied as
        // literal text.
        if (index == "0") {
          out += format_one(value, colon == std::string::npos ? "" : inside.substr(colon + 1));
          // For "{0:F2}" the inside is "0:F2", so format_one gets "F2" and 3.14159 becomes "3.14".
          // Setting i to the closing brace lets the loop's own step move past it.
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

PLATFORM_UI_REGISTER(BindingBase) {
  type.property("Mode", &BindingBase::mode, &BindingBase::set_mode)
      .property("StringFormat", &BindingBase::string_format, &BindingBase::set_string_format);
}

PLATFORM_UI_REGISTER(Binding) {
  type.base<BindingBase>()
      .constructor()
      .constructor_with<std::string>()
      .property("Path", &Binding::path, &Binding::set_path)
      .property("Source", &Binding::source, &Binding::set_source);
}

}  // namespace platform::ui
