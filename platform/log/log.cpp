#include "platform/log/log.h"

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
  static LogState s;
  return s;
}

const char* level_name(Level level) {
  switch (level) {
    case Level::debug:
      return "debug";
    case Level::info:
      return "info";
    case Level::warning:
      return "warning";
    case Level::error:
      return "error";
  }
  return "?";
}

}  // namespace

void write(Level level, std::string_view text) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.sink) {
    s.sink(level, text);
    return;
  }
  std::cerr << "varrowick " << level_name(level) << ": " << text << '\n';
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
