#pragma once
// The system's opener: xdg-open, else gio, found on the program search path and started directly (never
// through a shell) with the address as one argument. The started program is not waited for.

#include <string>
#include <string_view>

namespace platform::uri {

// Starts the opener for `address`, looking for it in the folders of `search_path` (a PATH-style list).
// Where no opener exists, or it cannot be started, logs that and returns false.
bool start_system_opener(const std::string& address, std::string_view search_path);

// The same with the process's PATH.
bool start_system_opener(const std::string& address);

}  // namespace platform::uri
