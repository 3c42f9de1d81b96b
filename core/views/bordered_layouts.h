#pragma once
// Hairline layouts: a grid whose one child is a line. BorderedLayout1 draws a line across its width whose
// thickness follows the layout's height request; BorderedLayout2 a line 0.5 wide. Both take their line's
// colour from Color once it is set, and start in a colour of their own.

#include <memory>
#include <string>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/layouts/grid.h"

namespace varrowick {

class BorderedLayout1 : public platform::ui::Grid {
  PLATFORM_RTTI_OBJECT(BorderedLayout1)
 public:
  BorderedLayout1();

  PLATFORM_UI_BINDABLE_ACCESSORS(platform::ui::Color, Color, Color, SetColor);

 protected:
  void on_property_changed(const std::string& property_name) override;
};

class BorderedLayout2 : public platform::ui::Grid {
  PLATFORM_RTTI_OBJECT(BorderedLayout2)
 public:
  BorderedLayout2();

  PLATFORM_UI_BINDABLE_ACCESSORS(platform::ui::Color, Color, Color, SetColor);

 protected:
  // Only the colour reaches the line: the layout's size requests do not.
  void on_property_changed(const std::string& property_name) override;
};

}  // namespace varrowick
