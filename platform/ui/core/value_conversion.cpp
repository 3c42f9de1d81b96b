/*
 * Compares, converts and prints run-time values by looking at their stored kind first and at
 * per-type functions second. Registration fills one shared registry with equalities and text
 * converters; values_equal and convert_value read it later. The registry's mutex guards its
 * containers but is not held while a registered function runs, so such a function may call back
 * into this code. convert_value relies on text_of whenever the target is a text.
 */
#include "platform/ui/core/value_conversion.h"

#include <cmath>
#include <deque>
#include <map>
#include <mutex>

#include "platform/rtti/published_table.h"
#include "platform/ui/core/text.h"
#include "platform/ui/values/color.h"
#include "platform/ui/values/on_platform.h"

namespace platform::ui {
namespace {

using Equality = std::function<bool(const rtti::Value&, const rtti::Value&)>;

// The equalities found so far, by type, for look-ups without the lock: values are compared at every
// property change. Only the registry writes it, under its lock; a type without an equality is kept with
// none.
using EqualityCache = rtti::PublishedTable<rtti::Type, const Equality*, 512>;

struct Semantics {
  std::mutex mutex;
  // Equalities are kept for the process's life, also when replaced: a reader of the cache may still be
  // calling the one it found.
  std::deque<Equality> equalities;
  // Points into the deque above, whose elements stay where they are when more are added at the
  // end; a vector would move them.
  std::map<const rtti::Type*, const Equality*> equality;
  EqualityCache equality_cache;
  std::map<const rtti::Type*, std::function<rtti::Value(std::string_view)>> converters;
};

// Built on the first call, so a registration finds the registry ready whichever source file it
// runs from.
Semantics& semantics() {
  static Semantics instance;
  return instance;
}

// Returns a copy of the entry, so the caller can use it after the lock is gone; an absent type
// gives an empty function.
template <class Map>
typename Map::mapped_type find_in(Map& map, const rtti::Type* type) {
  std::lock_guard lock(semantics().mutex);
  auto it = map.find(type);
  return it == map.end() ? typename Map::mapped_type{} : it->second;
}

// The exact return type and the empty parameter list are what let text_of invoke the method
// without arguments and read the result as a string.
const rtti::MethodInfo* to_string_method(const rtti::Type& type) {
  for (const rtti::MethodInfo* method : type.methods()) {
    if (method->name == "ToString" && !method->is_static && method->is_public() &&
        method->parameter_types.empty() && method->return_type == &rtti::type_of<std::string>()) {
      return method;
    }
  }
  return nullptr;
}

// A bool is not a number here, so convert_value never turns true into 1.
std::optional<double> as_number(const rtti::Value& value) {
  const auto& storage = value.storage();
  if (auto* d = std::get_if<double>(&storage)) {
    return *d;
  }
  if (auto* i = std::get_if<std::int32_t>(&storage)) {
    return static_cast<double>(*i);
  }
  if (auto* l = std::get_if<std::int64_t>(&storage)) {
    return static_cast<double>(*l);
  }
  return std::nullopt;
}

}  // namespace

namespace detail {

void add_value_equality(const rtti::Type& type,
                        std::function<bool(const rtti::Value&, const rtti::Value&)> equal) {
  auto& registry = semantics();
  std::lock_guard lock(registry.mutex);
  // Registering a type again adds a second function and points the map at it; the first one stays
  // alive for readers that still hold its address.
  const Equality* kept = &registry.equalities.emplace_back(std::move(equal));
  registry.equality[&type] = kept;
  registry.equality_cache.put(&type, kept);
}

void add_text_converter(const rtti::Type& type, std::function<rtti::Value(std::string_view)> convert) {
  std::lock_guard lock(semantics().mutex);
  semantics().converters[&type] = std::move(convert);
}

}  // namespace detail

bool values_equal(const rtti::Value& a, const rtti::Value& b) {
  if (a == b) {
    return true;
  }
  // Texts and numbers have no object, so the comparison above has already settled them; only
  // objects and boxed values go on to a registered equality.
  if (a.is_null() || b.is_null() || a.object() == nullptr) {
    return false;
  }
  const rtti::Type* type = a.type();
  if (type != b.type()) {
    return false;
  }
  auto& registry = semantics();
  const Equality* equal = nullptr;
  if (!registry.equality_cache.find(type, equal)) {
    // The map look-up and the put share one lock. With a put after the lock's release, an outdated
    // none could land on top of an equality registered in between.
    std::lock_guard lock(registry.mutex);
    auto it = registry.equality.find(type);
    equal = it != registry.equality.end() ? it->second : nullptr;
    registry.equality_cache.put(type, equal);
  }
  return equal != nullptr && (*equal)(a, b);
}

rtti::Value convert_value(const rtti::Value& value, const rtti::Type& target) {
  if (value.is_null()) {
    return value;
  }
  const rtti::Type& source = *value.type();
  if (target.is_assignable_from(source)) {
    return value;
  }
  // Only an object can be a per-platform value, so a boxed value is not asked: a cast target met by
  // every type converted would remember far more dynamic types than it has room for.
  if (!source.is_value_type()) {
    // Unwrapped before the text case, so a text target gets the text of the platform's value and
    // not that of the wrapper. The call starts over because the inner value may itself need
    // converting.
    if (auto* per_platform = rtti::object_cast<const OnPlatformBase>(value.object_ptr())) {
      return convert_value(per_platform->value_for_running_platform(), target);
    }
  }
  if (&target == &rtti::type_of<std::string>()) {
    return text_of(value);
  }
  if (auto number = as_number(value)) {
    if (&target == &rtti::type_of<double>()) {
      return *number;
    }
    // 3.0 becomes 3, while 2.5 and 3000000000 are refused. The range test comes before the cast,
    // which is undefined for a number that does not fit.
    if (&target == &rtti::type_of<std::int32_t>() && std::trunc(*number) == *number &&
        std::abs(*number) <= 2147483647.0) {
      return static_cast<std::int32_t>(*number);
    }
    if (&target == &rtti::type_of<std::int64_t>() && std::trunc(*number) == *number) {
      return static_cast<std::int64_t>(*number);
    }
  }
  if (auto* str = std::get_if<std::string>(&value.storage())) {
    if (&target == &rtti::type_of<double>()) {
      if (auto number = text::parse_double(*str)) {
        return *number;
      }
    } else if (&target == &rtti::type_of<bool>()) {
      if (text::iequals(text::trim(*str), "true")) {
        return true;
      }
      if (text::iequals(text::trim(*str), "false")) {
        return false;
      }
    } else if (auto converter = find_in(semantics().converters, &target)) {
      // The parser's invalid_argument becomes the InvalidCastError that callers of convert_value
      // expect; other exceptions pass through unchanged.
      try {
        return converter(*str);
      } catch (const std::invalid_argument& e) {
        throw InvalidCastError(e.what());
      }
    }
  }
  rtti::throw_invalid_cast(value, target);
}

std::string text_of(const rtti::Value& value) {
  if (value.is_null()) {
    return {};
  }
  const auto& storage = value.storage();
  if (auto* str = std::get_if<std::string>(&storage)) {
    return *str;
  }
  if (auto* flag = std::get_if<bool>(&storage)) {
    return *flag ? "True" : "False";
  }
  if (auto number = as_number(value)) {
    if (std::holds_alternative<double>(storage)) {
      return text::format_double(*number);
    }
    // Whole numbers are printed from storage, not from the double: 9007199254740993 has no exact
    // double and would come out as 9007199254740992.
    return std::holds_alternative<std::int32_t>(storage) ? std::to_string(std::get<std::int32_t>(storage))
                                                         : std::to_string(std::get<std::int64_t>(storage));
  }
  if (auto* type = std::get_if<const rtti::Type*>(&storage)) {
    return (*type)->full_name();
  }
  // Tested before the ToString look-up, so a colour has its hex form whatever methods its type
  // registers.
  if (auto* colour = rtti::object_cast<const rtti::Boxed<Color>>(value.object_ptr())) {
    return colour->value().to_hex();
  }
  if (const rtti::MethodInfo* method = to_string_method(*value.type())) {
    return method->invoke(value, {}).as<std::string>();
  }
  return value.type()->full_name();
}

}  // namespace platform::ui
