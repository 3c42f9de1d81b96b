#pragma once
// The program's folder for local data: $XDG_DATA_HOME/varrowick, else ~/.local/share/varrowick.

#include <filesystem>

namespace varrowick {

// The folder, created when missing; std::system_error (or std::filesystem::filesystem_error) when there
// is no home folder or it cannot be created.
std::filesystem::path local_data_folder();

}  // namespace varrowick
