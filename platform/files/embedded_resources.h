#pragma once
// Files compiled into the program at build time ("embedded resources"), grouped by module name.

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

// Adds a resource; the code that the embedding tool generates calls this at start-up.
// The bytes must live as long as the process.
void register_embedded_resource(std::string_view module, std::string_view name,
                                std::span<const unsigned char> bytes);

// The bytes of a module's resource, or none for an unknown module or name.
std::optional<std::span<const unsigned char>> find_embedded_resource(std::string_view module,
                                                                     std::string_view name);

// Opens a module's resource as a stream; null for an unknown module or name.
std::unique_ptr<std::istream> open_embedded_resource(std::string_view module, std::string_view name);

// The names of a module's resources, sorted.
std::vector<std::string> embedded_resource_names(std::string_view module);

}  // namespace platform::files
