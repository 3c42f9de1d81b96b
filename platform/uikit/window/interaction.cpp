/*
 * Keeps a scroll offset per view, keyed by address; the weak pointer stops a new view at a reused
 * address from inheriting an old offset.
 */
#include "platform/uikit/window/interaction.h"

#include <iterator>

namespace platform::uikit::window {

double ScrollOffsets::of(const rtti::Object& view) const {
  auto it = offsets_.find(&view);
  return it != offsets_.end() && !it->second.view.expired() ? it->second.offset : 0.0;
}

void ScrollOffsets::set(rtti::Object& view, double offset) {
  // Sweeping on each write keeps entries of gone views from piling up.
  std::erase_if(offsets_, [](const auto& entry) { return entry.second.view.expired(); });
  offsets_[&view] = Entry{view.weak_from_this(), offset};
}

}  // namespace platform::uikit::window
