#pragma once
// Hairline layouts: a grid whose one child is a line. BorderedLayout1 draws a line across its width whose
// thickness follows the layout's height request; BorderedLayout2 a line 0.5 wide. Both take their line's
// colour from Color once it is set, and start in a colour of their own.

#include <memory>
#include <string>

#include "platform/ui/layouts/grid.h"

namespace varrowick {

class BorderedLayout1 : public platform::ui::Grid {
  PLATFORM_RTTI_OBJECT(BorderedLayout1)
 public:
  static const std::shared_ptr<platform::ui::BindableProperty> ColorProperty;

  BorderedLayout1();

  platform::ui::Color Color() const { return get<platform::ui::Color>(*ColorProperty); }
  void SetColor(platform::ui::Color color) { set_value(ColorProperty, color); }

 protected:
  void on_property_changed(const std::string& property_name) override;
};

class BorderedLayout2 : public platform::ui::Grid {
  PLATFORM_RTTI_OBJECT(BorderedLayout2)
 public:
  static const std::shared_ptr<platform::ui::BindableProperty> ColorProperty;

  BorderedLayout2();

  platform::ui::Color Color() const { return get<platform::ui::Color>(*ColorProperty); }
  void SetColor(platform::ui::Color color) { set_value(ColorProperty, color); }

 protected:
  // Only the colour reaches the line: the layout's size requests do not.
  void on_property_changed(const std::string& property_name) override;
};

}  // namespace varrowick
