#pragma once
// The names markup gives the values of enumerations ("AspectFit", "RecycleElement"). An enumeration
// that has a text converter of the toolkit needs none here; the toolkit's others are listed in
// toolkit_enumerations.cpp, a program's next to its type:
//
//   platform::markup::register_enumeration<Mode>({{"Fast", Mode::Fast}, {"Safe", Mode::Safe}});

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtti/rtti.h"

namespace platform::markup {

struct EnumerationName {
  std::string_view name;
  long long number;
  rtti::Value value;
};

void add_enumeration(const rtti::Type& type, std::vector<EnumerationName> names);

// The value a text names for an enumeration with registered names: a name (any letter case) or the
// value's number. None when the type has no names registered; std::invalid_argument when the text
// names no value.
std::optional<rtti::Value> parse_enumeration(const rtti::Type& type, std::string_view text);

template <class E>
void register_enumeration(std::initializer_list<std::pair<std::string_view, E>> values) {
  std::vector<EnumerationName> names;
  for (const auto& [name, value] : values) {
    names.push_back({name, static_cast<long long>(value), rtti::Value(value)});
  }
  add_enumeration(rtti::type_of<E>(), std::move(names));
}

}  // namespace platform::markup
