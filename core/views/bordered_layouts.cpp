#include "core/views/bordered_layouts.h"

#include "core/views/line_child.h"

namespace varrowick {
namespace {

using platform::ui::bindable;
using platform::ui::BindablePropertyPtr;
// The property name that markup sets the line colour by, on both layouts.
constexpr const char* kColorPropertyName = "Color";
// The lines' own colours until Color is set.
constexpr const char* kLayout1LineColorText = "#DCDCDC";
constexpr const char* kLayout2LineColorText = "#C8C7CC";
constexpr double kHairline = 0.5;

}  // namespace

const BindablePropertyPtr BorderedLayout1::ColorProperty =
    bindable<BorderedLayout1, platform::ui::Color>(kColorPropertyName, platform::ui::Color::Default);

BorderedLayout1::BorderedLayout1() {
  // No width request of its own yet, so the line spans the layout's width.
  children().add(make_line(width_request(), kHairline, kLayout1LineColorText));
}

void BorderedLayout1::on_property_changed(const std::string& property_name) {
  Grid::on_property_changed(property_name);
  auto line = line_of(*this);
  if (!line) {
    return;
  }
  if (property_name == ColorProperty->name()) {
    line->set_color(Color());
  }
  if (property_name == HeightRequestProperty->name()) {
    line->set_height_request(height_request());
  }
}

const BindablePropertyPtr BorderedLayout2::ColorProperty =
    bindable<BorderedLayout2, platform::ui::Color>(kColorPropertyName, platform::ui::Color::Default);

BorderedLayout2::BorderedLayout2() {
  children().add(make_line(kHairline, height_request(), kLayout2LineColorText));
}

void BorderedLayout2::on_property_changed(const std::string& property_name) {
  Grid::on_property_changed(property_name);
  if (auto line = line_of(*this); line && property_name == ColorProperty->name()) {
    line->set_color(Color());
  }
}

PLATFORM_RTTI_REGISTER(BorderedLayout1, "Varrowick.BorderedLayout1", "Varrowick") {
  type.base<platform::ui::Grid>().constructor();
}

PLATFORM_RTTI_REGISTER(BorderedLayout2, "Varrowick.BorderedLayout2", "Varrowick") {
  type.base<platform::ui::Grid>().constructor();
}

}  // namespace varrowick
