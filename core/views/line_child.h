#pragma once
// The one child of the hairline layouts: the box view that is the line.

#include <memory>
#include <string_view>

#include "platform/ui/layouts/layout.h"
#include "platform/ui/views/image_and_box.h"

namespace varrowick {

// A new line of the given size requests (-1: none) in the colour that `color_text` gives.
std::shared_ptr<platform::ui::BoxView> make_line(double width_request, double height_request,
                                                 std::string_view color_text);
// The layout's first child when it is a box view (markup may have replaced it), else null.
std::shared_ptr<platform::ui::BoxView> line_of(const platform::ui::Layout& layout);

}  // namespace varrowick
