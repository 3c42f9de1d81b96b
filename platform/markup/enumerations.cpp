/*
 * Holds one process-wide table from enumeration type to named values, and matches a text against
 * it by number or by name. One mutex guards both registration and lookup.
 */
#include "platform/markup/enumerations.h"

#include <charconv>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/ui/core/text.h"

namespace platform::markup {
namespace {

struct EnumerationTable {
  std::mutex mutex;
  std::map<const rtti::Type*, std::vector<EnumerationName>> names;
};

EnumerationTable& table() {
  static EnumerationTable instance;
  return instance;
}

}  // namespace

void add_enumeration(const rtti::Type& type, std::vector<EnumerationName> names) {
  auto& enumerations = table();
  std::lock_guard lock(enumerations.mutex);
  // Registering a type again replaces its whole list.
  enumerations.names[&type] = std::move(names);
}

std::optional<rtti::Value> parse_enumeration(const rtti::Type& type, std::string_view text) {
  auto& enumerations = table();
  std::lock_guard lock(enumerations.mutex);
  auto it = enumerations.names.find(&type);
  if (it == enumerations.names.end()) {
    return std::nullopt;
  }
  auto word = ui::text::trim(text);
  long long number = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  // The number must fill the whole trimmed word: "2" is compared by number, while "2x", or a
  // number too large for long long, is compared as a name.
  bool is_number = error == std::errc() && end == word.data() + word.size() && !word.empty();
  for (const auto& entry : it->second) {
    // The first match wins where two names share a number; an unlisted number is refused like an
    // unknown name.
    if ((is_number && entry.number == number) || (!is_number && ui::text::iequals(entry.name, word))) {
      return entry.value;
    }
  }
  throw std::invalid_argument("'" + std::string(text) + "' names no value of " + type.full_name());
}

}  // namespace platform::markup
