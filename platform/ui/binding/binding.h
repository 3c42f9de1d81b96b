#pragma once
// Bindings: a path into the binding context (or an explicit source), a mode and an optional string
// format. Attach one to a property with BindableObject::set_binding.

#include <memory>
#include <string>

#include "platform/rtti/rtti.h"
#include "platform/ui/bindable/binding_mode.h"

namespace platform::ui {

class BindingBase : public rtti::Object {
  PLATFORM_RTTI_OBJECT(BindingBase)
 public:
  BindingMode mode() const { return mode_; }
  void set_mode(BindingMode mode) { mode_ = mode; }
  // A format with "{0}" (or "{0:F2}", "{0:N0}", "{0:D3}") for the value; empty: none.
  const std::string& string_format() const { return string_format_; }
  void set_string_format(std::string format) { string_format_ = std::move(format); }

 private:
  BindingMode mode_ = BindingMode::Default;
  std::string string_format_;
};

class Binding final : public BindingBase {
  PLATFORM_RTTI_OBJECT(Binding)
 public:
  Binding() = default;
  explicit Binding(std::string path, BindingMode mode = BindingMode::Default, std::string string_format = {});
  static std::shared_ptr<Binding> create(std::string path, BindingMode mode = BindingMode::Default,
                                         std::string string_format = {}) {
    return std::make_shared<Binding>(std::move(path), mode, std::move(string_format));
  }

  // Property names joined by '.'; empty (or ".") for the source itself.
  const std::string& path() const { return path_; }
  void set_path(std::string path) { path_ = std::move(path); }
  // An explicit source; none: the target's binding context.
  const rtti::Value& source() const { return source_; }
  void set_source(rtti::Value source) { source_ = std::move(source); }

 private:
  std::string path_;
  rtti::Value source_;
};

// Formats a value by a binding's string format: "{0}" is the value's text form, "{0:Fn}" and "{0:Nn}" a
// number with n decimals (N with thousands separators), "{0:Dn}" a whole number padded to n digits;
// "{{" and "}}" are literal braces.
std::string format_value(const std::string& format, const rtti::Value& value);

}  // namespace platform::ui
