/*
 * Keeps a process-wide table of the files built into the program, by module and then by name, and
 * serves them as byte spans or input streams. Registration stores only the span, so lookups and
 * streams read the original bytes without copying them. The mutex guards the table alone; reading
 * the bytes needs no lock.
 */
#include "platform/files/embedded_resources.h"

#include <map>
#include <mutex>
#include <streambuf>

namespace platform::files {
namespace {

struct Registry {
  std::mutex mutex;
  // The transparent comparator lets a string_view be looked up without building a string. The
  // ordered map is also what makes embedded_resource_names come out sorted.
  std::map<std::string, std::map<std::string, std::span<const unsigned char>, std::less<>>, std::less<>>
      modules;
};

Registry& registry() {
  // Built on first use, so a registration that runs during static initialization finds the table
  // ready whatever the order of the source files.
  static Registry r;
  return r;
}

// A read-only stream over bytes that live for the whole process.
class ResourceBuffer : public std::streambuf {
 public:
  explicit ResourceBuffer(std::span<const unsigned char> bytes) {
    // The get area is never written through: the stream is input-only.
    auto* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    // The whole resource is the get area from the start, so there is nothing to refill and reading
    // past the last byte gives end of file.
    setg(begin, begin, begin + bytes.size());
  }

 protected:
  pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    // Turns the offset into a position from the start. In a resource of 10 bytes, -3 from the end
    // becomes 7.
    off_type base = dir == std::ios_base::beg   ? 0
                    : dir == std::ios_base::cur ? gptr() - eback()
                                                : egptr() - eback();
    return seekpos(pos_type(base + offset), std::ios_base::in);
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode) override {
    off_type target = position;
    // A position equal to the size is allowed: it is the end, where the next read reports end of
    // file. Beyond it, or below zero, the seek fails and the read position stays.
    if (target < 0 || target > egptr() - eback()) {
      return pos_type(off_type(-1));
    }
    setg(eback(), eback() + target, egptr());
    return position;
  }
};

class ResourceStream : public std::istream {
 public:
  explicit ResourceStream(std::span<const unsigned char> bytes) : std::istream(nullptr), buffer_(bytes) {
    // The base class is constructed before buffer_, so it starts with no buffer and gets it here,
    // which also clears the error state that a null buffer sets.
    rdbuf(&buffer_);
  }

 private:
  ResourceBuffer buffer_;
};

}  // namespace

void register_embedded_resource(std::string_view module, std::string_view name,
                                std::span<const unsigned char> bytes) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.modules.find(module);
  if (it == r.modules.end()) {
    it = r.modules.emplace(std::string(module), decltype(it->second){}).first;
  }
  // Registering a name again replaces the earlier bytes.
  it->second.insert_or_assign(std::string(name), bytes);
}

std::optional<std::span<const unsigned char>> find_embedded_resource(std::string_view module,
                                                                     std::string_view name) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.modules.find(module);
  if (it == r.modules.end()) {
    return std::nullopt;
  }
  auto found = it->second.find(name);
  if (found == it->second.end()) {
    return std::nullopt;
  }
  return found->second;
}

std::unique_ptr<std::istream> open_embedded_resource(std::string_view module, std::string_view name) {
  auto bytes = find_embedded_resource(module, name);
  if (!bytes) {
    return nullptr;
  }
  return std::make_unique<ResourceStream>(*bytes);
}

std::vector<std::string> embedded_resource_names(std::string_view module) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> names;
  if (auto it = r.modules.find(module); it != r.modules.end()) {
    for (const auto& [name, bytes] : it->second) {
      names.push_back(name);
    }
  }
  return names;
}

}  // namespace platform::files
