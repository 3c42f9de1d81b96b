/*
 * Keeps a process-wide table of reader functions by owner type and name, and falls back to
 * registered enumeration names when no reader is found.
 */
#include "platform/markup/markup_constants.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/markup/enumerations.h"

namespace platform::markup {
namespace {

struct ConstantTable {
  std::mutex mutex;
  std::map<std::pair<const rtti::Type*, std::string>, std::function<rtti::Value()>, std::less<>> readers;
};

ConstantTable& table() {
  static ConstantTable instance;
  return instance;
}

}  // namespace

void add_constant(const rtti::Type& owner, std::string name, std::function<rtti::Value()> read) {
  auto& constants = table();
  std::lock_guard lock(constants.mutex);
  constants.readers[{&owner, std::move(name)}] = std::move(read);
}

std::optional<rtti::Value> find_constant(const rtti::Type& owner, std::string_view name) {
  std::function<rtti::Value()> read;
  {
    // The reader is copied out and called after the lock is released, so a reader that itself
    // looks up a constant does not deadlock on the mutex.
    auto& constants = table();
    std::lock_guard lock(constants.mutex);
    if (auto it = constants.readers.find(std::pair{&owner, std::string(name)});
        it != constants.readers.end()) {
      read = it->second;
    }
  }
  // A registered constant wins over an enumeration value of the same name.
  if (read) {
    return read();
  }
  if (owner.kind() != rtti::TypeKind::Enumeration) {
    return std::nullopt;
  }
  try {
    return parse_enumeration(owner, name);
  } catch (const std::invalid_argument&) {
    // An unknown name thus gives none, the same answer as for a type without registered names.
    return std::nullopt;
  }
}

}  // namespace platform::markup
