#pragma once
// Native views: a view with a frame and its layer, and the single-line text field.

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/ca_layer.h"

namespace platform::uikit {

class UIView : public NSObject {
 public:
  UIView() : layer_(std::make_shared<CALayer>()) {}

  const CGRect& frame() const { return frame_; }
  // Moves the view; its layer takes the same frame, as the native view does.
  void set_frame(const CGRect& frame) {
    frame_ = frame;
    layer_->frame = frame;
  }
  CALayer& layer() const { return *layer_; }

 private:
  CGRect frame_;
  std::shared_ptr<CALayer> layer_;
};

enum class UITextBorderStyle { None, Line, Bezel, RoundedRect };

class UITextField : public UIView {
 public:
  UITextBorderStyle border_style = UITextBorderStyle::RoundedRect;
  std::string text;
  std::string placeholder;
  bool secure_text_entry = false;
  std::optional<CGColor> text_color;
  // The left inset of the text; kept as the field's own value unless set.
  double left_view_padding = 0;
};

}  // namespace platform::uikit
