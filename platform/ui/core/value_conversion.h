#pragma once
// How the toolkit compares, converts and shows values whose C++ type it does not know: registered value
// types compare by content (objects by identity), texts convert into the toolkit's value types, and
// every value has a text form.

#include <functional>
#include <string>
#include <string_view>

#include "platform/rtti/rtti.h"

namespace platform::ui {

// Equal by content for texts, numbers and value types whose equality is registered; by identity for
// objects.
bool values_equal(const rtti::Value& a, const rtti::Value& b);

// Converts `value` for a place of type `target`: as it is when it fits; numbers between their kinds
// (a floating-point number to a whole one only when it is whole); anything to its text form for a text;
// a text to a value type that has a text converter; a per-platform value to its value for the running
// platform. None stays none. InvalidCastError when no conversion applies.
rtti::Value convert_value(const rtti::Value& value, const rtti::Type& target);

// The text form of a value: the text itself, numbers in their shortest form, "True"/"False", a colour
// as "#AARRGGBB", an object through its registered "ToString" method or else its type's full name; the
// empty text for none.
std::string text_of(const rtti::Value& value);

namespace detail {
void add_value_equality(const rtti::Type& type,
                        std::function<bool(const rtti::Value&, const rtti::Value&)> equal);
void add_text_converter(const rtti::Type& type, std::function<rtti::Value(std::string_view)> convert);
}  // namespace detail

// Registers content equality for a value type with operator== (call from its registration).
template <class T>
void register_value_equality() {
  detail::add_value_equality(
      rtti::type_of<T>(), [](const rtti::Value& a, const rtti::Value& b) { return a.as<T>() == b.as<T>(); });
}

// Registers how a text becomes a T (call from its registration); `parse` throws on a bad text.
template <class T, class Parse>
void register_text_converter(Parse parse) {
  detail::add_text_converter(rtti::type_of<T>(),
                             [parse](std::string_view text) { return rtti::Value(parse(text)); });
}

}  // namespace platform::ui
