#pragma once
// TextBox: the program's single-line text entry; an entry with a line colour that the iOS head draws as
// one line along the bottom edge (the default colour draws none).

#include <memory>

#include "platform/ui/views/text_views.h"

namespace varrowick {

class TextBox : public platform::ui::Entry {
  PLATFORM_RTTI_OBJECT(TextBox)
 public:
  static const std::shared_ptr<platform::ui::BindableProperty> LineColorProperty;

  TextBox();

  platform::ui::Color LineColor() const { return get<platform::ui::Color>(*LineColorProperty); }
  void SetLineColor(platform::ui::Color color) { set_value(LineColorProperty, color); }
};

}  // namespace varrowick
