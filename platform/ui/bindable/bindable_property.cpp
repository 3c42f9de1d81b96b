/*
 * Builds property descriptors and registers their read access for run-time callers. Both factories
 * lead to the one constructor, which settles the default binding mode, and the attached form only
 * sets a flag first. The class has no setters, so a descriptor stays as it was built and one
 * instance can serve many objects.
 */
#include "platform/ui/bindable/bindable_property.h"

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/core/value_conversion.h"

namespace platform::ui {

// The two types are kept by address, not copied, so both must outlive the descriptor.
BindableProperty::BindableProperty(std::string name, const rtti::Type& value_type,
                                   const rtti::Type& declaring_type, rtti::Value default_value,
                                   Options options)
    : name_(std::move(name)),
      value_type_(&value_type),
      declaring_type_(&declaring_type),
      default_value_(std::move(default_value)),
      options_(std::move(options)) {
  // Default means "take the property's default mode", so storing it here would refer back to
  // itself. It becomes OneWay, and default_binding_mode() therefore never answers Default.
  if (options_.default_binding_mode == BindingMode::Default) {
    options_.default_binding_mode = BindingMode::OneWay;
  }
}

std::shared_ptr<BindableProperty> BindableProperty::create(std::string name, const rtti::Type& value_type,
                                                           const rtti::Type& declaring_type,
                                                           rtti::Value default_value, Options options) {
  return std::make_shared<BindableProperty>(std::move(name), value_type, declaring_type,
                                            std::move(default_value), std::move(options));
}

std::shared_ptr<BindableProperty> BindableProperty::create_attached(std::string name,
                                                                    const rtti::Type& value_type,
                                                                    const rtti::Type& declaring_type,
                                                                    rtti::Value default_value,
                                                                    Options options) {
  // The options were passed by value, so the flag does not reach the caller's copy. It must be set
  // before the options are moved on.
  options.attached = true;
  return create(std::move(name), value_type, declaring_type, std::move(default_value), std::move(options));
}

PLATFORM_UI_REGISTER(BindingMode) {
  register_value_equality<BindingMode>();
}

PLATFORM_UI_REGISTER(BindableProperty) {
  // Registered with getters alone, unlike the getter and setter pairs of the binding classes.
  type.property("PropertyName", &BindableProperty::name)
      .property("ReturnType", [](const BindableProperty& p) { return &p.value_type(); })
      .property("DeclaringType", [](const BindableProperty& p) { return &p.declaring_type(); })
      .property("DefaultValue", &BindableProperty::default_value)
      .property("DefaultBindingMode", &BindableProperty::default_binding_mode)
      .property("IsReadOnly", &BindableProperty::is_read_only)
      .property("IsAttached", &BindableProperty::is_attached);
}

}  // namespace platform::ui
