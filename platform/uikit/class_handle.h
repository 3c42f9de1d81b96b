#pragma once
// The handle of a native class name: a 64-bit value that is the same for the same name in every run.

#include <cstdint>
#include <string_view>

namespace platform::uikit {

// FNV-1a over the name's bytes.
constexpr std::int64_t class_handle(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return static_cast<std::int64_t>(hash);
}

}  // namespace platform::uikit
