#pragma once
// The named text parameters of one request, kept in the order they were added. A value may be absent.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varrowick {

class RequestParameters {
 public:
  using Entry = std::pair<std::string, std::optional<std::string>>;

  RequestParameters() = default;
  RequestParameters(std::initializer_list<Entry> entries);

  // Adds the entry at the end, or replaces the value of an entry of the same name where it stands.
  void Set(std::string name, std::optional<std::string> value);
  // The entry's value (which may itself be absent), or null when there is no entry of that name.
  const std::optional<std::string>* Find(std::string_view name) const;

  bool empty() const noexcept { return entries_.empty(); }
  auto begin() const noexcept { return entries_.begin(); }
  auto end() const noexcept { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace varrowick
