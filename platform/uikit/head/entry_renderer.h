#pragma once
// The toolkit's renderer of an entry: a native text field that shows the entry's text, placeholder,
// text colour and masking, made when the renderer gets its first element.

#include "platform/ui/views/text_views.h"
#include "platform/uikit/head/visual_element_renderer.h"

namespace platform::uikit::head {

class EntryRenderer : public ViewRenderer<ui::Entry, UITextField> {
 protected:
  void OnElementSet(const ElementChangedEventArgs& args) override;
  void OnElementPropertyChange(rtti::Object& sender, const ui::PropertyChangedEventArgs& args) override;

 private:
  // Copies what the field shows from the element.
  void update_control();
};

}  // namespace platform::uikit::head
