#include "platform/ui/elements/style.h"

#include <algorithm>

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/content_property_attribute.h"

namespace platform::ui {

Style::Style(const rtti::Type& target_type)
    : target_type_(&target_type), setters_(std::make_shared<ObservableCollection<Setter>>()) {}

Style::Style(const rtti::Type* target_type)
    : Style(target_type != nullptr ? *target_type : throw ArgumentNullError("target_type")) {}

void Style::set_based_on(std::shared_ptr<Style> style) {
  int depth = 0;
  for (auto* s = style.get(); s != nullptr; s = s->based_on_.get()) {
    if (s == this) {
      throw InvalidOperationError("a style cannot be based on itself");
    }
    if (++depth > kMostBasedOn) {
      throw InvalidOperationError("a style can be based on " + std::to_string(kMostBasedOn) +
                                  " styles in a chain at most");
    }
  }
  based_on_ = std::move(style);
}

Style& Style::add_setter(std::shared_ptr<BindableProperty> property, rtti::Value value) {
  if (!property) {
    throw ArgumentNullError("property");
  }
  setters_->add(std::make_shared<Setter>(std::move(property), std::move(value)));
  return *this;
}

std::vector<std::pair<std::shared_ptr<BindableProperty>, rtti::Value>> Style::effective_setters() const {
  auto out = based_on_ ? based_on_->effective_setters()
                       : std::vector<std::pair<std::shared_ptr<BindableProperty>, rtti::Value>>{};
  for (const auto& setter : setters_->to_vector()) {
    if (!setter || !setter->property()) {
      continue;
    }
    auto it = std::find_if(out.begin(), out.end(),
                           [&](const auto& pair) { return pair.first == setter->property(); });
    if (it != out.end()) {
      it->second = setter->value();
    } else {
      out.emplace_back(setter->property(), setter->value());
    }
  }
  return out;
}

void Style::apply_to(BindableObject& target) const {
  for (const auto& [property, value] : effective_setters()) {
    target.set_style_value(property, value);
  }
}

void Style::unapply_from(BindableObject& target) const {
  for (const auto& setter : effective_setters()) {
    target.clear_style_value(setter.first);
  }
}

using SetterCollection = ObservableCollection<Setter>;
PLATFORM_UI_REGISTER_COLLECTION(SetterCollection, "Platform.Ui.ObservableCollection<Platform.Ui.Setter>",
                                "Platform.Ui")

PLATFORM_UI_REGISTER(Setter) {
  type.constructor()
      .property("Property", &Setter::property, &Setter::set_property)
      .property("Value", &Setter::value, &Setter::set_value);
}

PLATFORM_UI_REGISTER(Style) {
  PLATFORM_UI_CONTENT_PROPERTY("Setters");
  type.constructor_with<const rtti::Type*>()
      .property("TargetType", [](const Style& s) { return &s.target_type(); })
      .property("BasedOn", &Style::based_on, &Style::set_based_on)
      .property("Setters", &Style::setters_collection);
}

}  // namespace platform::ui
