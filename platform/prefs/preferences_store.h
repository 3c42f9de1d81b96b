#pragma once
// The key-value preferences store: flags and texts read with a default, kept in one file. Every change is
// on disk when the call returns, so it survives a crash or a restart, and changes made by several
// processes at once are all kept. A file that is not a store reads as defaults and is kept aside, never
// overwritten; a file that cannot be read at all reads as defaults with a warning, and changes then fail.
// Opening a store removes the temporary files that writes cut short by a crash left beside it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::prefs {

class PreferencesStore {
 public:
  explicit PreferencesStore(const std::filesystem::path& file);

  const std::filesystem::path& file() const noexcept { return file_; }

  // The stored value, or `default_value` when the key holds none (or a value of the other kind).
  bool get_flag(std::string_view key, bool default_value) const;
  std::string get_text(std::string_view key, std::string_view default_value) const;

  // Throw std::system_error when the file cannot be read or written and std::invalid_argument for a text
  // that is not UTF-8; the earlier file then stays as it was.
  void set_flag(std::string_view key, bool value);
  // An absent text removes the key, so later reads give their default.
  void set_text(std::string_view key, std::optional<std::string_view> value);

 private:
  std::filesystem::path file_;
};

// The application's preferences file: $XDG_CONFIG_HOME/varrowick/preferences.json, with ~/.config in
// place of XDG_CONFIG_HOME when that is unset or not an absolute path.
std::filesystem::path default_preferences_file();

// A store over the application's preferences file as the environment names it now.
PreferencesStore application_preferences();

}  // namespace platform::prefs
