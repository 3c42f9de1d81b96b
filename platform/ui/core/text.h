#pragma once
// Small text helpers shared by the value parsers and the binding engine. Numbers are read and written
// in the invariant form ('.' as the decimal mark), whatever the process locale.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui::text {

std::string_view trim(std::string_view text);
bool iequals(std::string_view a, std::string_view b);
// Splits at `separator`, trimming each part; an empty text gives one empty part.
std::vector<std::string_view> split(std::string_view text, char separator);
// A whole text read as a number (surrounding blanks allowed); none otherwise.
std::optional<double> parse_double(std::string_view text);
// The shortest text that reads back as the same number: 3 -> "3", 2.5 -> "2.5", 0.1 -> "0.1".
std::string format_double(double value);

}  // namespace platform::ui::text
