#pragma once
// Holds the link service's process-wide instance. Nothing in the application refers to this class, so the
// instance is never taken through it; the hold is lazy (a function, not a static initialiser) so that this
// stays true even though static initialisers of a loaded library always run.
//
// The definition, which returns PeerLinkService::Instance, is added together with PeerLinkService.

#include <memory>

namespace varrowick::livelink {

class PeerLinkService;

class LinkInstanceHolder {
 public:
  static const std::shared_ptr<PeerLinkService>& Link();
};

}  // namespace varrowick::livelink
