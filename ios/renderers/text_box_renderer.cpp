/*
 * Keeps a native text field and the line along its bottom edge in step with a TextBox. Attaching
 * an element and each later change of its width or height run the same two steps: the field takes
 * the element's size, then the line is placed from the field's frame, so the order matters. No
 * member holds the line layer; it is found again by its type among the field's sublayers, which
 * keeps it to one per field.
 */
#include "ios/renderers/text_box_renderer.h"

#include "ios/renderers/border_line_layer.h"
#include "platform/uikit/head/color_conversion.h"
#include "platform/uikit/head/renderer_registry.h"
#include "platform/uikit/ns_object.h"

namespace varrowick::ios {
namespace {

using platform::uikit::CGRect;
using platform::uikit::UITextBorderStyle;

constexpr double kLineThickness = 1.0;

const platform::uikit::NativeExport<TextBoxRenderer> kExported(TextBoxRenderer::kNativeClassName);
const platform::uikit::head::ExportRenderer<TextBox, TextBoxRenderer> kRendererOfTextBox;

// The size changes after which the line must move: the element's laid-out width and height.
bool is_trigger(const std::string& property_name) {
  return property_name == platform::ui::VisualElement::WidthProperty->name() ||
         property_name == platform::ui::VisualElement::HeightProperty->name();
}

}  // namespace

std::shared_ptr<TextBox> TextBoxRenderer::TextBoxElement() const {
  return std::dynamic_pointer_cast<TextBox>(VisualElementRenderer::Element());
}

void TextBoxRenderer::OnElementSet(const platform::uikit::head::ElementChangedEventArgs& args) {
  EntryRenderer::OnElementSet(args);
  // Without a new element there is nothing to measure, so the field and its line stay untouched.
  if (control() && TextBoxElement() && args.new_element) {
    UpdateFrame();
    UpdateBorderLine();
  }
}

void TextBoxRenderer::OnElementPropertyChange(platform::rtti::Object& sender,
                                              const platform::ui::PropertyChangedEventArgs& args) {
  EntryRenderer::OnElementPropertyChange(sender, args);
  if (is_trigger(args.property_name())) {
    UpdateFrame();
    UpdateBorderLine();
  }
}

void TextBoxRenderer::UpdateFrame() {
  auto element = TextBoxElement();
  if (!element || !control()) {
    return;
  }
  control()->set_frame(CGRect{0, 0, element->width(), element->height()});
}

void TextBoxRenderer::UpdateBorderLine() {
  auto element = TextBoxElement();
  if (!element || !control()) {
    return;
  }
  const auto color = element->LineColor();
  if (color.is_default()) {
    return;
  }
  auto& field = *control();
  std::shared_ptr<BorderLineLayer> line;
  for (const auto& sublayer : field.layer().sublayers()) {
    // A failed cast sets line back to null, so a loop that finds no match leads into the creation
    // branch below.
    if ((line = std::dynamic_pointer_cast<BorderLineLayer>(sublayer))) {
      break;
    }
  }
  if (!line) {
    line = std::make_shared<BorderLineLayer>();
    // A border as thick as the layer is high draws one solid line.
    line->masks_to_bounds = true;
    line->border_width = kLineThickness;
    field.layer().add_sublayer(line);
    field.border_style = UITextBorderStyle::None;
  }
  const auto& frame = field.frame();
  // In a field 200 wide and 40 high the line starts at y = 40 - 1 = 39 and ends flush with the
  // bottom edge.
  line->frame = CGRect{0, frame.height - kLineThickness, frame.width, kLineThickness};
  line->border_color = platform::uikit::head::to_cg_color(color);
  // The text inset stays what it was now that the field has no border of its own.
  const double inset = field.left_view_padding;
  field.left_view_padding = inset;
}

}  // namespace varrowick::ios
