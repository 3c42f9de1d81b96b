#pragma once
// The process's diagnostic log: one line per entry on standard error, or to a sink that a test installs.
// Control characters and backslashes in an entry are written as escapes (\n, \x1b, \\), so no text can
// forge a line of its own.

#include <functional>
#include <string_view>

namespace platform::log {

enum class Level { Debug, Info, Warning, Error };

void write(Level level, std::string_view text);
inline void error(std::string_view text) {
  write(Level::Error, text);
}
inline void warning(std::string_view text) {
  write(Level::Warning, text);
}
inline void info(std::string_view text) {
  write(Level::Info, text);
}

// Sends every entry to `sink` instead of standard error while it lives; restores the previous sink after.
class ScopedSink {
 public:
  using Sink = std::function<void(Level, std::string_view)>;
  explicit ScopedSink(Sink sink);
  ~ScopedSink();
  ScopedSink(const ScopedSink&) = delete;
  ScopedSink& operator=(const ScopedSink&) = delete;

 private:
  Sink previous_;
};

}  // namespace platform::log
