/*
 * Builds the line that a hairline layout adds as its first child, and finds it again later by
 * position and type.
 */
#include "core/views/line_child.h"

namespace varrowick {

std::shared_ptr<platform::ui::BoxView> make_line(double width_request, double height_request,
                                                 std::string_view color_text) {
  auto line = std::make_shared<platform::ui::BoxView>();
  line->set_width_request(width_request);
  line->set_height_request(height_request);
  line->set_color(platform::ui::Color::from_hex(color_text));
  return line;
}

std::shared_ptr<platform::ui::BoxView> line_of(const platform::ui::Layout& layout) {
  const auto& children = layout.children();
  if (children.empty()) {
    return nullptr;
  }
  // The cast gives null for a first child of another type, so callers must test the result.
  return std::dynamic_pointer_cast<platform::ui::BoxView>(children.at(0));
}

}  // namespace varrowick
