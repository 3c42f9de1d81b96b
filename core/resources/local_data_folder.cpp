/*
 * Picks the user's data folder from the first source that gives one (XDG_DATA_HOME, HOME, then the
 * password database) and creates the program's folder in it.
 */
#include "core/resources/local_data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace varrowick {
namespace {

std::filesystem::path data_home() {
  // The XDG rule: a relative XDG_DATA_HOME is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return xdg;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".local" / "share";
  }
  // The passwd entry is library-owned storage that a later lookup may overwrite, so its folder is
  // copied into a new path at once.
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
    return std::filesystem::path(user->pw_dir) / ".local" / "share";
  }
  throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
                          "no home folder for the local data");
}

}  // namespace

std::filesystem::path local_data_folder() {
  auto folder = data_home() / "varrowick";
  // An existing folder is not an error, so repeated calls are fine.
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace varrowick
