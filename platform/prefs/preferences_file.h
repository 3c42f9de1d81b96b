#pragma once
// Reading and durably replacing the preferences file. Internal to this layer.

#include <filesystem>
#include <string>

namespace platform::prefs::detail {

// Reads the whole file into `text`; false when there is no file. Throws std::system_error when it cannot.
bool read_file(const std::filesystem::path& file, std::string& text);

// Moves an unreadable file to a free name beside it (`<name>.corrupt`, `<name>.corrupt-2`, ...) and
// gives that name; throws std::system_error when it cannot.
std::filesystem::path keep_aside(const std::filesystem::path& file);

// Replaces the file with `text`: written to a temporary file beside it, flushed to disk, then renamed over
// it, so a crash leaves either the old or the new file. Throws std::system_error on failure.
void replace_file(const std::filesystem::path& file, const std::string& text);

}  // namespace platform::prefs::detail
