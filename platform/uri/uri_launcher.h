#pragma once
// Asking the system to open an address with its default handler (a web browser, a mail program). Only
// absolute http, https and mailto addresses are handed on: an address can come from markup that arrives
// from outside, and other schemes (files, custom handlers) could make the system do anything.

#include <functional>
#include <string>
#include <string_view>

namespace platform::uri {

// Hands `address` to the opener and returns at once, without waiting for the outcome. An address that
// is no absolute http, https or mailto address is refused and logged. True when it was handed on.
bool open_uri(std::string_view address);

// What starts the system's handler for an accepted address; by default start_system_opener.
using Opener = std::function<void(const std::string& address)>;

// Replaces the opener while it lives (tests, so that no browser ever starts); restores the previous one
// after.
class ScopedOpener {
 public:
  explicit ScopedOpener(Opener opener);
  ~ScopedOpener();
  ScopedOpener(const ScopedOpener&) = delete;
  ScopedOpener& operator=(const ScopedOpener&) = delete;

 private:
  Opener previous_;
};

}  // namespace platform::uri
