/*
 * Keeps one property of a target object in step with a dotted path on a source object. Applying
 * picks the source, walks the path while subscribing to the objects it passes, then converts the
 * result and writes it to the target; a matching change on a watched object starts all of that
 * again. The other direction walks to the object before the last step and sets the member that the
 * step names. Both directions share the parsed steps and the members cached in them, and a flag
 * raised during the target write stops that write from travelling back to the source.
 */
#include "platform/ui/binding/binding_expression.h"

#include "platform/log/log.h"
#include "platform/ui/core/text.h"
#include "platform/ui/core/value_conversion.h"

namespace platform::ui {
namespace {

// A binding path (it may come from markup from outside) reaches public instance properties only. The
// type's own members first, then each base's, nearest first: the order Type::properties lists them in,
// without making the list.
const rtti::PropertyInfo* find_property(const rtti::Type& type, const std::string& name) {
  for (const rtti::Type* declaring = &type; declaring != nullptr; declaring = declaring->base_type()) {
    for (const auto& property : declaring->declared_properties()) {
      // A static or non-public match does not end the search, so a public instance property of the
      // same name on a base is still found.
      if (property->name == name && !property->is_static && property->is_public()) {
        return property.get();
      }
    }
  }
  return nullptr;
}

void warn(const std::string& text) {
  log::warning("binding: " + text);
}

}  // namespace

BindingExpression::BindingExpression(std::shared_ptr<BindingBase> binding, BindableObject& target,
                                     std::shared_ptr<BindableProperty> property)
    : binding_(std::move(binding)), target_(target), property_(std::move(property)) {}

BindingExpression::~BindingExpression() {
  detach();
}

BindingMode BindingExpression::mode() const {
  return binding_->mode() == BindingMode::Default ? property_->default_binding_mode() : binding_->mode();
}

rtti::Value BindingExpression::source() const {
  if (auto* binding = rtti::object_cast<const Binding>(binding_.get()); binding && binding->source()) {
    return binding->source();
  }
  return context();
}

rtti::Value BindingExpression::context() const {
  // Reading the target's own context here would feed the binding the value it sets itself.
  return property_ == BindableObject::BindingContextProperty ? target_.inherited_binding_context()
                                                             : target_.binding_context();
}

std::vector<BindingExpression::Step>& BindingExpression::steps() {
  auto* binding = rtti::object_cast<const Binding>(binding_.get());
  // Other kinds of binding carry no path here, so they get no steps and resolve to the source
  // itself.
  const std::string& path = binding ? binding->path() : parsed_path_;
  if (parsed_ && path == parsed_path_) {
    return steps_;
  }
  parsed_ = true;
  parsed_path_ = path;
  steps_.clear();
  auto rest = text::trim(path);
  // "Customer. Name" is cut at index 8 into "Customer" and "Name", each trimmed. A blank path or
  // "." leaves no steps, which makes the source itself the value.
  if (!rest.empty() && rest != ".") {
    while (true) {
      auto end = rest.find('.');
      steps_.push_back(Step{std::string(text::trim(rest.substr(0, end)))});
      if (end == std::string_view::npos) {
        break;
      }
      rest.remove_prefix(end + 1);
    }
  }
  return steps_;
}

const rtti::PropertyInfo* BindingExpression::member_of(Step& step, const rtti::Type& type) {
  // Only the last type is remembered, so sources of alternating types are looked up again each
  // time. A failed search is cached as null and not repeated for the same type.
  if (step.type != &type) {
    step.type = &type;
    step.member = find_property(type, step.name);
  }
  return step.member;
}

void BindingExpression::detach() {
  for (auto& watch : watches_) {
    // An object that has died took its handler list with it, so only living ones need the removal.
    if (auto object = watch.object.lock()) {
      if (auto* notifier = rtti::object_cast<INotifyPropertyChanged>(object.get())) {
        notifier->remove_property_changed(watch.handler);
      }
    }
  }
  watches_.clear();
}

void BindingExpression::watch(const rtti::Value& object, const std::string& segment) {
  auto held = object.object();
  auto* notifier = rtti::object_cast<INotifyPropertyChanged>(held.get());
  if (notifier == nullptr) {
    return;
  }
  // The source's handler list holds this lambda, and a strong pointer in it would keep the
  // expression alive as long as the source. The expression must itself be held by a shared_ptr, or
  // this pointer is empty and changes are ignored.
  std::weak_ptr<BindingExpression> weak = weak_from_this();
  auto handler = std::make_shared<const PropertyChangedHandler>(
      [weak, segment](rtti::Object&, const PropertyChangedEventArgs& args) {
        // An empty name counts as a change of every property.
        if (!args.property_name().empty() && args.property_name() != segment) {
          return;
        }
        if (auto self = weak.lock()) {
          self->apply();
        }
      });
  notifier->add_property_changed(handler);
  watches_.push_back(Watch{held, std::move(handler)});
}

BindingExpression::Resolved BindingExpression::walk(const rtti::Value& start, std::size_t count,
                                                    bool watch_path) {
  rtti::Value current = start;
  auto& path = steps();
  for (std::size_t i = 0; i < count; ++i) {
    Step& step = path[i];
    // A null or a non-object before the last read ends the walk without a warning. A null produced
    // by the last step still counts as found.
    if (current.is_null() || current.object() == nullptr) {
      return {};
    }
    if (watch_path) {
      watch(current, step.name);
    }
    const rtti::PropertyInfo* property = member_of(step, *current.type());
    if (property == nullptr || !property->can_read()) {
      warn("no readable property '" + step.name + "' on '" + current.type()->full_name() + "'");
      return {};
    }
    try {
      current = property->get(current);
    } catch (const std::exception& e) {
      warn("reading '" + step.name + "' failed: " + e.what());
      return {};
    }
  }
  return {true, current};
}

void BindingExpression::apply() {
  // The objects on the path may differ this time: if B in "A.B.C" was replaced, the old B must no
  // longer be heard, and watches must not pile up.
  detach();
  auto realized = mode();
  rtti::Value from = source();
  if (realized == BindingMode::OneWayToSource) {
    if (from) {
      push_to_source(target_.get_value(*property_));
    }
    return;
  }
  if (!from) {
    push_to_target({});
    return;
  }
  push_to_target(walk(from, steps().size(), realized != BindingMode::OneTime));
}

void BindingExpression::push_to_target(const Resolved& resolved) {
  rtti::Value value = resolved.found ? resolved.value : property_->default_for(target_);
  // Only a value found on the path is formatted; the property's default goes in as it is.
  if (resolved.found && !binding_->string_format().empty()) {
    value = format_value(binding_->string_format(), value);
  }
  try {
    value = convert_value(value, property_->value_type());
  } catch (const InvalidCastError& e) {
    warn("cannot show the value on '" + property_->name() + "': " + e.what());
    value = property_->default_for(target_);
  }
  // A value type cannot hold null, so a null result becomes the default here.
  if (value.is_null() && property_->value_type().is_value_type()) {
    value = property_->default_for(target_);
  }
  applying_ = true;
  try {
    target_.set_value_core(property_, value, true, true);
  } catch (...) {
    // Left set, the flag would make target_changed ignore later changes.
    applying_ = false;
    throw;
  }
  applying_ = false;
}

void BindingExpression::target_changed(const rtti::Value& value) {
  auto realized = mode();
  if (applying_ || (realized != BindingMode::TwoWay && realized != BindingMode::OneWayToSource)) {
    return;
  }
  push_to_source(value);
}

void BindingExpression::push_to_source(const rtti::Value& value) {
  std::size_t count = steps().size();
  if (count == 0) {
    return;
  }
  // For "Customer.Name" the count is 2, so one step is walked and the customer becomes the owner
  // of Name. Nothing is watched, because this walk only looks for the place to write.
  auto owner = walk(source(), count - 1, false);
  if (!owner.found || owner.value.object() == nullptr) {
    return;
  }
  Step& last = steps_[count - 1];
  const rtti::PropertyInfo* property = member_of(last, *owner.value.type());
  if (property == nullptr || !property->can_write()) {
    warn("no writable property '" + last.name + "' on '" + owner.value.type()->full_name() + "'");
    return;
  }
  try {
    property->set(owner.value, convert_value(value, *property->property_type));
  } catch (const std::exception& e) {
    warn("writing '" + last.name + "' failed: " + e.what());
  }
}

}  // namespace platform::ui
