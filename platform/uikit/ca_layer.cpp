/*
 * Keeps both ends of the layer tree in step: a parent shares ownership of its sublayers, while the
 * link back to the parent is a plain pointer.
 */
#include "platform/uikit/ca_layer.h"

#include <algorithm>

namespace platform::uikit {

void CALayer::add_sublayer(std::shared_ptr<CALayer> layer) {
  // Leaving the old parent first keeps a layer in one list at a time; adding it again to the same
  // parent moves it to the end.
  layer->remove_from_superlayer();
  layer->superlayer_ = this;
  sublayers_.push_back(std::move(layer));
}

void CALayer::remove_from_superlayer() {
  if (superlayer_ == nullptr) {
    return;
  }
  auto& siblings = superlayer_->sublayers_;
  siblings.erase(
      std::remove_if(siblings.begin(), siblings.end(), [this](const auto& l) { return l.get() == this; }),
      siblings.end());
  superlayer_ = nullptr;
}

}  // namespace platform::uikit
