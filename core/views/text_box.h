#pragma once
// TextBox: the program's single-line text entry; an entry with a line colour that the iOS head draws as
// one line along the bottom edge (the default colour draws none).

#include <memory>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/views/text_views.h"

namespace varrowick {

class TextBox : public platform::ui::Entry {
  PLATFORM_RTTI_OBJECT(TextBox)
 public:
  TextBox();

  PLATFORM_UI_BINDABLE_ACCESSORS(platform::ui::Color, LineColor, LineColor, SetLineColor);
};

}  // namespace varrowick
