// Loading the link library is what lets the application's start start the link: the start trigger asks
// this hook for the process's link service.

#include "livelink/service/peer_link_service.h"
#include "livelink/start/page_attached_property.h"

namespace varrowick::livelink {
namespace {

[[maybe_unused]] const bool kHookSet = [] {
  PageAttachedProperty::start_link_ = [] { return PeerLinkService::Instance(); };
  return true;
}();

}  // namespace
}  // namespace varrowick::livelink
