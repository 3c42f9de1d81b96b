#pragma once
// TextBoxRenderer: draws a TextBox as a native text field without its own border and with one 1-point
// line along its bottom edge in the text box's line colour. The default line colour draws no line.

#include <memory>
#include <string>

#include "core/views/text_box.h"
#include "platform/uikit/head/entry_renderer.h"

namespace varrowick::ios {

class TextBoxRenderer : public platform::uikit::head::EntryRenderer {
 public:
  static constexpr const char* kNativeClassName = "Varrowick_iOS_Renderers_TextBoxRenderer";
  std::string native_class_name() const override { return kNativeClassName; }

  // The element when it is a TextBox, else null.
  std::shared_ptr<TextBox> TextBoxElement() const;
  // Sizes the native field to the element's current size.
  void UpdateFrame();
  // Creates the line layer on the first non-default line colour, then places it along the field's bottom
  // edge and colours it; the default colour leaves everything as it is.
  void UpdateBorderLine();

 protected:
  void OnElementSet(const platform::uikit::head::ElementChangedEventArgs& args) override;
  void OnElementPropertyChange(platform::rtti::Object& sender,
                               const platform::ui::PropertyChangedEventArgs& args) override;
};

}  // namespace varrowick::ios
