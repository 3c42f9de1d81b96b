/*
 * Delivers log entries as single lines, to standard error or to the sink in force. write() escapes
 * the text before taking the lock, then picks the destination under the mutex that ScopedSink also
 * takes, so sinks cannot be swapped during a delivery. That mutex stays held while a sink runs and
 * is not recursive, so a sink must not log or install another. Nested ScopedSinks must end in
 * reverse order, as each puts back the sink it found.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <iostream>
#include <mutex>
#include <string>
#include <utility>

namespace platform::log {
namespace {

struct LogState {
  std::mutex mutex;
  ScopedSink::Sink sink;
};

LogState& state() {
  // Built on first use, so an entry written during static initialisation finds it ready.
  static LogState s;
  return s;
}

const char* level_name(Level level) {
  switch (level) {
    case Level::Debug:
      return "debug";
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
  }
  return "?";
}

bool is_control(char c) {
  // Where char is signed, UTF-8 bytes from 0x80 up would be negative, hence below 0x20 and
  // escaped.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// One entry stays one line whatever text it carries: control characters (a forged line break above all)
// and the backslash that introduces an escape are written as escapes.
std::string escaped(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 8);
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (is_control(c)) {
          const auto byte = static_cast<unsigned char>(c);
          out += "\\x";
          // Byte 0x1b gives the digits 1 and b.
          out += kHexDigits[byte >> 4];
          out += kHexDigits[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out;
}

}  // namespace

void write(Level level, std::string_view text) {
  const bool plain =
      std::none_of(text.begin(), text.end(), [](char c) { return c == '\\' || is_control(c); });
  // `line` may view `safe`, which must therefore live until delivery ends.
  const std::string safe = plain ? std::string() : escaped(text);
  const std::string_view line = plain ? text : std::string_view(safe);
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.sink) {
    s.sink(level, line);
    return;
  }
  std::cerr << "varrowick " << level_name(level) << ": " << line << '\n';
}

ScopedSink::ScopedSink(Sink sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  previous_ = std::exchange(s.sink, std::move(sink));
}

ScopedSink::~ScopedSink() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sink = std::move(previous_);
}

}  // namespace platform::log
