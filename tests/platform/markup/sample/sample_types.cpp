/*
 * Implements the sample types that markup creates, binds to and refers to by name. Setters store a
 * value and then notify listeners, while the badge view keeps its values in bindable properties.
 * The registration blocks connect C++ members to the names markup uses, with enumerations, events
 * and constants going through registries of their own.
 */
#include "tests/platform/markup/sample/sample_types.h"

#include "platform/markup/enumerations.h"
#include "platform/markup/events.h"
#include "platform/markup/markup_constants.h"
#include "platform/rtti/builder.h"
#include "platform/ui/core/value_conversion.h"

namespace tests::markup {

// Setting an equal title raises nothing. The new value is stored first, so a listener that reads
// the title during the notification sees it.
void SampleItem::set_title(std::string value) {
  if (value != title_) {
    title_ = std::move(value);
    handlers_.raise(*this, "Title");
  }
}

// The command captures a plain pointer to the model, so it must not be executed once the model is
// gone.
SampleViewModel::SampleViewModel()
    : items_(std::make_shared<ui::ObservableCollection<SampleItem>>()),
      refresh_(std::make_shared<ui::Command>([this]() { ++refreshes; })) {}

// Setting true twice from the initial false raises one notification, not two.
void SampleViewModel::set_is_busy(bool value) {
  if (value != busy_) {
    busy_ = value;
    handlers_.raise(*this, "IsBusy");
  }
}

// The name given here and the getter's registered name below must both stay "Count".
const std::shared_ptr<ui::BindableProperty> BadgeView::CountProperty =
    ui::BindableProperty::create<std::int32_t, BadgeView>("Count", 0);
const std::shared_ptr<ui::BindableProperty> BadgeView::ShapeProperty =
    ui::BindableProperty::create<BadgeShape, BadgeView>("Shape", BadgeShape::Square);

// Counts its calls so that a test can tell how often the extension was evaluated. The name is
// resolved against this module's resources, and the services are not used.
rtti::Value IconSource::provide_value(const platform::markup::ServiceProvider&) {
  ++calls;
  return rtti::ObjectPtr(ui::ImageSource::from_resource(name_, kModule));
}

const std::string SampleTexts::Footer = "All items";

// Quantity is registered without a setter, so it is readable by name but not writable.
PLATFORM_RTTI_REGISTER(SampleItem, "Tests.Markup.SampleItem", kModule) {
  type.implements<ui::INotifyPropertyChanged>()
      .constructor()
      .property("Title", &SampleItem::title, &SampleItem::set_title)
      .property("Quantity", &SampleItem::quantity);
}

PLATFORM_RTTI_REGISTER(SampleViewModel, "Tests.Markup.SampleViewModel", kModule) {
  type.implements<ui::INotifyPropertyChanged>()
      .constructor()
      .property("Items", &SampleViewModel::items)
      .property("IsBusy", &SampleViewModel::is_busy, &SampleViewModel::set_is_busy)
      .property("RefreshCommand", &SampleViewModel::refresh_command);
}

PLATFORM_RTTI_REGISTER(BadgeShape, "Tests.Markup.BadgeShape", kModule) {
  ui::register_value_equality<BadgeShape>();
  // Ties the words used in markup to the enumerators; a new shape needs an entry here too.
  platform::markup::register_enumeration<BadgeShape>(
      {{"Square", BadgeShape::Square}, {"Round", BadgeShape::Round}});
}

PLATFORM_RTTI_REGISTER(BadgeView, "Tests.Markup.BadgeView", kModule) {
  // Events are registered apart from the type's members; this is what gives the name "Pressed" to
  // the event.
  platform::markup::register_event("Pressed", &BadgeView::pressed);
  type.base<ui::View>()
      .constructor()
      .static_field("CountProperty", &BadgeView::CountProperty)
      .static_field("ShapeProperty", &BadgeView::ShapeProperty)
      .property("Count", &BadgeView::count)
      .property("Shape", &BadgeView::shape);
}

PLATFORM_RTTI_REGISTER(TaggedLabel, "Tests.Markup.TaggedLabel", kModule) {
  type.base<ui::Label>().constructor();
}

PLATFORM_RTTI_REGISTER(IconSource, "Tests.Markup.IconSource", kModule) {
  type.implements<platform::markup::IMarkupExtension>().constructor().property("Name", &IconSource::name,
                                                                               &IconSource::set_name);
}

// There is no constructor entry, as the type only holds texts. The same string is entered twice,
// as a static field of the type and as a markup constant.
PLATFORM_RTTI_REGISTER(SampleTexts, "Tests.Markup.SampleTexts", kModule) {
  type.static_field("Footer", &SampleTexts::Footer);
  platform::markup::register_constant<SampleTexts>("Footer", &SampleTexts::Footer);
}

// The order of the two calls is the order of the items in the collection.
std::shared_ptr<SampleViewModel> sample_view_model_with_two_items() {
  auto model = std::make_shared<SampleViewModel>();
  model->items()->add(std::make_shared<SampleItem>("one", 1.0));
  model->items()->add(std::make_shared<SampleItem>("two", 2.5));
  return model;
}

}  // namespace tests::markup
