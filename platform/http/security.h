#pragma once
// The process-wide security protocol of the HTTP stack. Once TLS 1.2 is required, every later request of
// the process (from any client) refuses older protocol versions; nothing switches it back.

namespace platform::http {

void require_tls12() noexcept;
bool tls12_required() noexcept;

}  // namespace platform::http
