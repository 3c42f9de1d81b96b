#include "platform/http/security.h"

#include <atomic>

namespace platform::http {
namespace {

// The one process-wide setting the HTTP stack has; it only ever moves from false to true.
std::atomic<bool> tls12{false};

}  // namespace

void require_tls12() noexcept {
  tls12.store(true);
}
bool tls12_required() noexcept {
  return tls12.load();
}

}  // namespace platform::http
