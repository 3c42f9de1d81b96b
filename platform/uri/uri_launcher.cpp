/*
 * Checks an address against a few permitted forms and, when it passes, hands a copy to the current
 * opener. open_uri asks refusal first, so a refused address is logged and goes no further. The
 * opener lives in one process-wide slot behind a mutex, which open_uri reads and ScopedOpener
 * swaps. While that slot is empty, start_system_opener does the work.
 */
#include "platform/uri/uri_launcher.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/log/log.h"
#include "platform/uri/system_opener.h"

namespace platform::uri {
namespace {

// Longer addresses are refused: no real link needs more, and the opener gets them as one argument.
constexpr std::size_t kMaxAddressLength = 8192;

struct OpenerState {
  std::mutex mutex;
  Opener opener;
};

// The state is built on the first call, and the language makes that safe when several threads
// arrive at once.
OpenerState& opener_state() {
  static OpenerState state;
  return state;
}

std::string lower(std::string_view text) {
  std::string out(text);
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool is_scheme_character(unsigned char c) {
  return std::isalnum(c) != 0 || c == '+' || c == '-' || c == '.';
}

// Why the address is not opened, or none when it may be: an absolute http or https address with a host,
// or a mailto address with a recipient, written in printable ASCII without spaces.
std::optional<std::string> refusal(std::string_view address) {
  if (address.empty() || address.size() > kMaxAddressLength) {
    return "it is empty or too long";
  }
  if (!std::all_of(address.begin(), address.end(), [](unsigned char c) { return c > 0x20 && c < 0x7F; })) {
    return "it holds spaces, control characters or characters outside ASCII";
  }
  auto colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0 ||
      std::isalpha(static_cast<unsigned char>(address[0])) == 0 ||
      !std::all_of(address.begin(), address.begin() + static_cast<std::ptrdiff_t>(colon),
                   is_scheme_character)) {
    return "it is no absolute address";
  }
  auto scheme = lower(address.substr(0, colon));
  auto rest = address.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.substr(0, 2) != "//") {
      return "a web address needs a host";
    }
    // The search starts after the two slashes: "//example.org/a" finds the slash at 13, and 13 - 2
    // gives the 11 characters of "example.org". With no delimiter the huge length is cut at the
    // end of the text.
    auto authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    auto host = authority.substr(authority.find('@') == std::string_view::npos ? 0 : authority.find('@') + 1);
    if (host.empty() || host.front() == ':') {
      return "a web address needs a host";
    }
    return std::nullopt;
  }
  if (scheme == "mailto") {
    return rest.empty() ? std::optional<std::string>("a mail address needs a recipient") : std::nullopt;
  }
  return "only http, https and mailto addresses are opened, not " + scheme;
}

}  // namespace

bool open_uri(std::string_view address) {
  if (auto reason = refusal(address)) {
    log::warning("refused to open an address: " + *reason);
    return false;
  }
  // Copied under the lock but called outside it, so an opener may itself call open_uri or create a
  // ScopedOpener without deadlock.
  Opener opener;
  {
    auto& state = opener_state();
    std::lock_guard lock(state.mutex);
    opener = state.opener;
  }
  std::string text(address);
  if (opener) {
    opener(text);
  } else {
    start_system_opener(text);
  }
  return true;
}

ScopedOpener::ScopedOpener(Opener opener) {
  auto& state = opener_state();
  std::lock_guard lock(state.mutex);
  // Nested replacements must end in reverse order of creation, since each one puts back what it
  // found.
  previous_ = std::exchange(state.opener, std::move(opener));
}

ScopedOpener::~ScopedOpener() {
  auto& state = opener_state();
  std::lock_guard lock(state.mutex);
  state.opener = std::move(previous_);
}

}  // namespace platform::uri
