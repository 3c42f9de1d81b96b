/*
 * Copies an entry's state into a native text field, in one direction: nothing here writes back to
 * the element. A new element and a change to one of the four watched properties both end in the
 * same full copy, so no property needs an update path of its own.
 */
#include "platform/uikit/head/entry_renderer.h"

#include "platform/uikit/head/color_conversion.h"

namespace platform::uikit::head {

void EntryRenderer::OnElementSet(const ElementChangedEventArgs& args) {
  VisualElementRenderer::OnElementSet(args);
  if (!Element()) {
    return;
  }
  // The field is made once and reused when the renderer is given another element.
  if (!control()) {
    set_native_control(std::make_shared<UITextField>());
  }
  update_control();
}

void EntryRenderer::OnElementPropertyChange(rtti::Object& sender, const ui::PropertyChangedEventArgs& args) {
  VisualElementRenderer::OnElementPropertyChange(sender, args);
  const auto& name = args.property_name();
  if (name == ui::Entry::TextProperty->name() || name == ui::Entry::PlaceholderProperty->name() ||
      name == ui::Entry::TextColorProperty->name() || name == ui::Entry::IsPasswordProperty->name()) {
    update_control();
  }
}

void EntryRenderer::update_control() {
  auto element = Element();
  // Element() is also null when the element has gone away or is not an Entry.
  if (!element || !control()) {
    return;
  }
  auto& field = *control();
  field.text = element->text();
  field.placeholder = element->placeholder();
  field.secure_text_entry = element->is_password();
  // The default colour leaves the field's own text colour.
  auto color = element->text_color();
  field.text_color = color.is_default() ? std::nullopt : std::optional<CGColor>(to_cg_color(color));
}

}  // namespace platform::uikit::head
