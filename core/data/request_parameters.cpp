/*
 * Keeps a request's parameters in a list searched by name, and notes which values were written
 * from records.
 */
#include "core/data/request_parameters.h"

#include <algorithm>

#include "core/data/record_json.h"

namespace varrowick {

RequestParameters::RequestParameters(std::initializer_list<Entry> entries) {
  for (const auto& [name, value] : entries) {
    Set(name, value);
  }
}

void RequestParameters::Set(std::string name, std::optional<std::string> value) {
  // Any new value drops the mark, and this must happen before name is moved away below.
  std::erase(written_records_, name);
  auto found =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == name; });
  if (found != entries_.end()) {
    found->second = std::move(value);
  } else {
    entries_.emplace_back(std::move(name), std::move(value));
  }
}

void RequestParameters::SetRecords(std::string name, const ItemList& records) {
  std::string text = to_json_text(records);
  // Writing comes first, so a null record throws with the old entry intact. The mark is added
  // after Set, which would otherwise erase it.
  Set(name, std::move(text));
  written_records_.push_back(std::move(name));
}

bool RequestParameters::holds_written_records(std::string_view name) const {
  return std::find(written_records_.begin(), written_records_.end(), name) != written_records_.end();
}

const std::optional<std::string>* RequestParameters::Find(std::string_view name) const {
  auto found =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == name; });
  // The pointer leads into the vector, so adding an entry can invalidate it.
  return found != entries_.end() ? &found->second : nullptr;
}

}  // namespace varrowick
