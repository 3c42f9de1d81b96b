#pragma once
// The values that {x:Static Type.Member} reads: constants that a type registers for markup, and the
// named values of enumerations with names registered (register_enumeration). Nothing else is reachable
// through it: markup from outside reads no object and nothing that can change. A type registers its
// constants next to its own registration:
//
//   platform::markup::register_constant<ConstantsTable>("MarkupPrefix", &ConstantsTable::MarkupPrefix);

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/rtti/rtti.h"

namespace platform::markup {

void add_constant(const rtti::Type& owner, std::string name, std::function<rtti::Value()> read);

// `address` is a constant of a plain kind: a text, a flag, a number, or a registered value type or
// enumeration; never an object.
template <class Owner, class V>
void register_constant(std::string name, const V* address) {
  static_assert(!std::is_pointer_v<V> && !std::is_base_of_v<rtti::Object, V>,
                "markup reads constants of plain kinds only");
  static_assert(
      !requires { typename V::element_type; }, "markup reads constants of plain kinds only");
  add_constant(rtti::type_of<Owner>(), std::move(name), [address] { return rtti::Value(*address); });
}

// The constant `name` that `owner` registered, or the value of that name of an enumeration with
// registered names; none when there is neither.
std::optional<rtti::Value> find_constant(const rtti::Type& owner, std::string_view name);

}  // namespace platform::markup
