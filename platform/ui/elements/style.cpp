/*
 * Works out which property values a style sets on an element and puts them there or takes them
 * away. A setter raises an event on each change; the style listens to its setters and to the
 * collection that holds them, and drops its worked-out pairs when either changes. The pairs are
 * built again only when next asked for, starting from those of the based-on style. The style does
 * not listen to the style it is based on: a count of builds tells it that the pairs below it were
 * worked out anew.
 */
#include "platform/ui/elements/style.h"

#include <unordered_map>

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/content_property_attribute.h"

namespace platform::ui {

void Setter::set_property(std::shared_ptr<BindableProperty> property) {
  property_ = std::move(property);
  changed.raise(*this, EventArgs());
}

void Setter::set_value(rtti::Value value) {
  value_ = std::move(value);
  changed.raise(*this, EventArgs());
}

Style::Style(const rtti::Type& target_type)
    : target_type_(&target_type), setters_(std::make_shared<ObservableCollection<Setter>>()) {
  // The handler captures this, so the subscription is a member and ends with the style, even if
  // someone still holds the setter collection.
  setters_watch_ = ScopedSubscription<NotifyCollectionChangedEventArgs>(
      setters_->collection_changed, [this](rtti::Object&, const NotifyCollectionChangedEventArgs& args) {
        if (args.action() == NotifyCollectionChangedAction::Add && args.new_items().size() == 1) {
          // The common change, one setter added at the end: the others stay watched.
          if (auto setter = args.new_items().front().as<std::shared_ptr<Setter>>()) {
            setter_watches_.emplace_back(setter->changed,
                                         [this](rtti::Object&, const EventArgs&) { setters_changed(); });
          }
        } else {
          // After a removal, a replacement or a change of several items, all watches are made
          // again from the collection, so a setter that has left no longer resets this style's
          // pairs.
          watch_setters();
        }
        setters_changed();
      });
}

// The null test runs before the delegated constructor, so no reference is made from a null
// pointer.
Style::Style(const rtti::Type* target_type)
    : Style(target_type != nullptr ? *target_type : throw ArgumentNullError("target_type")) {}

void Style::set_based_on(std::shared_ptr<Style> style) {
  int depth = 0;
  // Walks the whole chain before anything is stored, so a refused style leaves based_on_ as it
  // was. The new style counts as 1: one with 63 styles below it passes, one with 64 is refused.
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
  setters_changed();
}

void Style::watch_setters() {
  setter_watches_.clear();
  for (const auto& item : setters_->items()) {
    if (auto setter = item.as<std::shared_ptr<Setter>>()) {
      setter_watches_.emplace_back(setter->changed,
                                   [this](rtti::Object&, const EventArgs&) { setters_changed(); });
    }
  }
}

Style& Style::add_setter(std::shared_ptr<BindableProperty> property, rtti::Value value) {
  if (!property) {
    throw ArgumentNullError("property");
  }
  setters_->add(std::make_shared<Setter>(std::move(property), std::move(value)));
  return *this;
}

const Style::SetterValues& Style::effective_setters() const {
  return *shared_effective_setters();
}

std::shared_ptr<const Style::SetterValues> Style::shared_effective_setters() const {
  // The base is asked first because that call may rebuild its pairs and raise its builds_; read
  // earlier, the count would be out of date and this style would keep old values.
  auto base = based_on_ ? based_on_->shared_effective_setters() : nullptr;
  const std::uint64_t base_build = based_on_ ? based_on_->builds_ : 0;
  if (effective_ && base_build == based_on_build_) {
    return effective_;
  }
  SetterValues out = base != nullptr ? *base : SetterValues{};
  // Where each property's pair is: a style may hold many setters, of few properties.
  std::unordered_map<const BindableProperty*, std::size_t> at;
  for (std::size_t i = 0; i < out.size(); ++i) {
    at.emplace(out[i].first.get(), i);
  }
  for (const auto& item : setters_->items()) {
    auto setter = item.as<std::shared_ptr<Setter>>();
    if (!setter || !setter->property()) {
      continue;
    }
    // An override keeps the place of the pair it replaces. With A=1, B=2 from the base and own
    // setters B=5, C=3, the result is A=1, B=5, C=3. Of two own setters for one property the later
    // wins.
    if (auto [it, added] = at.emplace(setter->property().get(), out.size()); !added) {
      out[it->second].second = setter->value();
    } else {
      out.emplace_back(setter->property(), setter->value());
    }
  }
  // A new vector is made instead of changing the old one, so callers still walking the earlier
  // pairs are not disturbed.
  effective_ = std::make_shared<const SetterValues>(std::move(out));
  based_on_build_ = base_build;
  ++builds_;
  return effective_;
}

// Both hold the pairs while they work: setting a value may run code that changes the style.
void Style::apply_to(BindableObject& target) const {
  const auto pairs = shared_effective_setters();
  for (const auto& [property, value] : *pairs) {
    target.set_style_value(property, value);
  }
}

void Style::unapply_from(BindableObject& target) const {
  const auto pairs = shared_effective_setters();
  for (const auto& setter : *pairs) {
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
