#include "core/data/request_parameters.h"

#include <algorithm>

namespace varrowick {

RequestParameters::RequestParameters(std::initializer_list<Entry> entries) {
  for (const auto& [name, value] : entries) {
    Set(name, value);
  }
}

void RequestParameters::Set(std::string name, std::optional<std::string> value) {
  auto found =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == name; });
  if (found != entries_.end()) {
    found->second = std::move(value);
  } else {
    entries_.emplace_back(std::move(name), std::move(value));
  }
}

const std::optional<std::string>* RequestParameters::Find(std::string_view name) const {
  auto found =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == name; });
  return found != entries_.end() ? &found->second : nullptr;
}

}  // namespace varrowick
