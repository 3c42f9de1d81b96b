#pragma once
// A drawing layer: a frame, drawing settings and sublayers. A view draws through its layer tree.

#include <memory>
#include <optional>
#include <vector>

#include "platform/uikit/geometry.h"
#include "platform/uikit/ns_object.h"

namespace platform::uikit {

class CALayer : public NSObject {
 public:
  CGRect frame;
  std::optional<CGColor> background_color;
  std::optional<CGColor> border_color;
  double border_width = 0;
  bool masks_to_bounds = false;
  bool hidden = false;

  const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
  void add_sublayer(std::shared_ptr<CALayer> layer);
  void remove_from_superlayer();
  CALayer* superlayer() const { return superlayer_; }

 private:
  std::vector<std::shared_ptr<CALayer>> sublayers_;
  CALayer* superlayer_ = nullptr;
};

}  // namespace platform::uikit
