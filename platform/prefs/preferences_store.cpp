#include "platform/prefs/preferences_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "platform/files/replace_file.h"
#include "platform/log/log.h"
#include "platform/prefs/preferences_file.h"

namespace platform::prefs {
namespace {

using Values = nlohmann::json;  // one JSON object: key -> flag or text

// The stored values, or none when the file holds no store; a file that is not a store is moved aside (and
// logged) first. Throws std::system_error when the file cannot be read or moved aside.
Values load(const std::filesystem::path& file) {
  std::string text;
  if (!detail::read_file(file, text)) {
    return Values::object();
  }
  Values values = Values::parse(text, nullptr, /*allow_exceptions=*/false);
  if (values.is_object()) {
    return values;
  }
  auto aside = detail::keep_aside(file);
  log::warning("preferences file " + file.string() + " could not be read; kept as " + aside.string() +
               ", defaults apply");
  return Values::object();
}

// For reads: a file that cannot be read (or, not being a store, cannot be moved aside) reads as defaults,
// so that the application starts; the next change reports the failure.
Values load_for_reading(const std::filesystem::path& file) {
  try {
    return load(file);
  } catch (const std::system_error& e) {
    log::warning(std::string("preferences unavailable, defaults apply: ") + e.what());
    return Values::object();
  }
}

void save(const std::filesystem::path& file, const Values& values) {
  std::string text;
  try {
    text = values.dump(2);
  } catch (const nlohmann::json::type_error&) {
    throw std::invalid_argument("a preference text is not valid UTF-8");
  }
  files::replace_file(file, text, files::Durability::Synced);
}

// Reads, changes and writes the store under the folder's lock, so that a change made at the same time by
// another process is kept too.
template <class Change>
void update(const std::filesystem::path& file, Change change) {
  detail::make_folder(file.parent_path());
  detail::FolderLock lock(file.parent_path());
  Values values = load(file);
  change(values);
  save(file, values);
}

}  // namespace

PreferencesStore::PreferencesStore(const std::filesystem::path& file)
    : file_(std::filesystem::absolute(file)) {
  detail::remove_stale_temporary_files(file_);
}

bool PreferencesStore::get_flag(std::string_view key, bool default_value) const {
  Values values = load_for_reading(file_);
  auto found = values.find(key);
  return found != values.end() && found->is_boolean() ? found->get<bool>() : default_value;
}

std::string PreferencesStore::get_text(std::string_view key, std::string_view default_value) const {
  Values values = load_for_reading(file_);
  auto found = values.find(key);
  return found != values.end() && found->is_string() ? found->get<std::string>() : std::string(default_value);
}

void PreferencesStore::set_flag(std::string_view key, bool value) {
  update(file_, [&](Values& values) { values[std::string(key)] = value; });
}

void PreferencesStore::set_text(std::string_view key, std::optional<std::string_view> value) {
  update(file_, [&](Values& values) {
    if (value) {
      values[std::string(key)] = std::string(*value);
    } else {
      values.erase(std::string(key));
    }
  });
}

std::filesystem::path default_preferences_file() {
  std::filesystem::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    config = std::filesystem::path(home) / ".config";
  } else if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
    config = std::filesystem::path(user->pw_dir) / ".config";
  } else {
    throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
                            "no home folder for the preferences");
  }
  return config / "varrowick" / "preferences.json";
}

PreferencesStore application_preferences() {
  return PreferencesStore(default_preferences_file());
}

}  // namespace platform::prefs
