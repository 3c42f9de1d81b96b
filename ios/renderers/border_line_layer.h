#pragma once
// BorderLineLayer: the layer that draws a text box's bottom line; its class marks it so that the renderer
// finds it again among the text field's sublayers.

#include <string>

#include "platform/uikit/ca_layer.h"

namespace varrowick::ios {

class BorderLineLayer : public platform::uikit::CALayer {
 public:
  static constexpr const char* kNativeClassName = "Varrowick_iOS_Renderers_TextBoxRenderer_BorderLineLayer";
  std::string native_class_name() const override { return kNativeClassName; }
};

}  // namespace varrowick::ios
