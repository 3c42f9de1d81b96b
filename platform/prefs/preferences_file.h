#pragma once
// Reading, locking and sweeping the preferences file's folder. Internal to this layer.

#include <filesystem>
#include <string>

#include "platform/files/file_descriptor.h"

namespace platform::prefs::detail {

// Reads the whole file into `text`; false when there is no file. Throws std::system_error when it cannot.
bool read_file(const std::filesystem::path& file, std::string& text);

// Moves an unreadable file to a free name beside it (`<name>.corrupt`, `<name>.corrupt-2`, ...) and
// gives that name; throws std::system_error when it cannot.
std::filesystem::path keep_aside(const std::filesystem::path& file);

// Creates the file's folder (private to the user) when it is missing; std::system_error when it cannot.
void make_folder(const std::filesystem::path& folder);

// The lock that every change of the file holds from reading it to replacing it, so that changes made by
// two processes at once are both kept. Held on the folder, so it leaves no file of its own.
class FolderLock {
 public:
  // Waits for the lock; std::system_error when the folder cannot be opened or locked.
  explicit FolderLock(const std::filesystem::path& folder);

 private:
  files::FileDescriptor folder_;
};

// Removes what interrupted writes of `file` left: its temporary files beside it, only regular files (never
// what a link points to) and only while no change of the file runs. Quietly does nothing it cannot do.
void remove_stale_temporary_files(const std::filesystem::path& file);

}  // namespace platform::prefs::detail
