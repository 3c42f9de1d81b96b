/*
 * Trims, compares and splits texts, and turns them into numbers and back. The results of trim and
 * split are views into the caller's characters, which must outlive them. split and parse_double go
 * through trim, so blanks around a part or a number do not matter.
 */
#include "platform/ui/core/text.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace platform::ui::text {

std::string_view trim(std::string_view text) {
  // isspace is undefined for a negative char, hence the cast to unsigned char.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // A separator at the end leaves an empty last part: "a, b," gives "a", "b" and "".
  while (true) {
    auto end = text.find(separator, start);
    parts.push_back(
        trim(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
    if (end == std::string_view::npos) {
      return parts;
    }
    start = end + 1;
  }
}

std::optional<double> parse_double(std::string_view text) {
  text = trim(text);
  // from_chars does not take a leading '+', so it is dropped first.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  double value = 0.0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12px" gives none; isfinite turns away "inf" and "nan",
  // which from_chars accepts.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string format_double(double value) {
  if (value == 0.0) {
    return "0";  // also for -0
  }
  char buffer[64];
  // to_chars picks the shorter of plain and exponent form, plain on a tie: 10000 gives "10000",
  // 100000 gives "1e+05".
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) {
    return "NaN";
  }
  return std::string(buffer, end);
}

}  // namespace platform::ui::text
