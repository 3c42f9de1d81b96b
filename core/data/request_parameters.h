#pragma once
// The named text parameters of one request, kept in the order they were added. A value may be absent.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/item_record.h"

namespace varrowick {

class RequestParameters {
 public:
  using Entry = std::pair<std::string, std::optional<std::string>>;

  RequestParameters() = default;
  RequestParameters(std::initializer_list<Entry> entries);

  // Adds the entry at the end, or replaces the value of an entry of the same name where it stands.
  void Set(std::string name, std::optional<std::string> value);
  // Set with the records written as JSON text (ToJsonText), marked as the writer's own text: read back
  // and written again it gives itself, so a reader that would only write it again may take it as it is.
  void SetRecords(std::string name, const ItemList& records);
  // True when the entry's value is still the one that SetRecords gave it.
  bool holds_written_records(std::string_view name) const;
  // The entry's value (which may itself be absent), or null when there is no entry of that name.
  const std::optional<std::string>* Find(std::string_view name) const;

  bool empty() const noexcept { return entries_.empty(); }
  auto begin() const noexcept { return entries_.begin(); }
  auto end() const noexcept { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::vector<std::string> written_records_;  // names of the entries that SetRecords set
};

}  // namespace varrowick
