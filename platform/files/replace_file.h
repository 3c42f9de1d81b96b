#pragma once
// Replacing a file's whole content at once: the bytes go to a temporary file beside it, which is then
// renamed over it. Readers see the old or the new content, never a part; whatever stood at the path (a
// file, a link to somewhere else, a hard link shared with another file) is replaced, never written
// through.

#include <filesystem>
#include <string_view>

namespace platform::files {

enum class Durability {
  Cached,  // the new content may still be in the page cache when the call returns
  Synced,  // the content and the rename are on disk when the call returns, so they survive a crash
};

// Throws std::system_error when the file cannot be replaced; the earlier file then stays as it was and no
// temporary file is left behind (a crash can leave one, named as is_temporary_file_of tells).
void replace_file(const std::filesystem::path& file, std::string_view bytes, Durability durability);

// True when `name` is that of a temporary file that replace_file makes beside a file named `file_name`:
// the file name, ".tmp-" and six characters.
bool is_temporary_file_of(std::string_view file_name, std::string_view name);

}  // namespace platform::files
