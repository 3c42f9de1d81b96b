#pragma once
// BindingExpression: one binding at work on one property of one object. It resolves the binding's path
// against its source, watches every object on the path for property changes, moves values to the
// target (and back, for two-way bindings).

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/bindable/bindable_object.h"
#include "platform/ui/binding/binding.h"

namespace platform::ui {

class BindingExpression : public std::enable_shared_from_this<BindingExpression> {
 public:
  // The target owns the expression, so it outlives every call.
  BindingExpression(std::shared_ptr<BindingBase> binding, BindableObject& target,
                    std::shared_ptr<BindableProperty> property);
  ~BindingExpression();
  BindingExpression(const BindingExpression&) = delete;
  BindingExpression& operator=(const BindingExpression&) = delete;

  const std::shared_ptr<BindingBase>& binding() const { return binding_; }
  // The mode in effect: the binding's own, or the property's default.
  BindingMode mode() const;

  // Resolves against the target's binding context (unless the binding names its own source) and moves
  // the value as the mode says. Without a source the target takes the property's default.
  void apply();
  // The target's value changed from elsewhere: two-way and one-way-to-source bindings pass it on.
  void target_changed(const rtti::Value& value);
  // Stops watching the path.
  void detach();

 private:
  struct Watch {
    std::weak_ptr<rtti::Object> object;
    PropertyChangedHandlerPtr handler;
  };
  struct Resolved {
    bool found = false;
    rtti::Value value;
  };
  // One segment of the path, with the member it named on the last type it met: a binding resolves its
  // members once per source type, not at every apply.
  struct Step {
    std::string name;
    const rtti::Type* type = nullptr;
    const rtti::PropertyInfo* member = nullptr;
  };

  rtti::Value source() const;
  // The context the binding resolves against; a binding of the context itself takes the inherited one.
  rtti::Value context() const;
  // The path's steps, parsed again only when the binding's path changed.
  std::vector<Step>& steps();
  const rtti::PropertyInfo* member_of(Step& step, const rtti::Type& type);
  // Walks the first `count` steps from `start`; watches each object on the way when `watch` is set.
  Resolved walk(const rtti::Value& start, std::size_t count, bool watch);
  void watch(const rtti::Value& object, const std::string& segment);
  void push_to_target(const Resolved& resolved);
  void push_to_source(const rtti::Value& value);

  std::shared_ptr<BindingBase> binding_;
  BindableObject& target_;
  std::shared_ptr<BindableProperty> property_;
  std::vector<Watch> watches_;
  std::vector<Step> steps_;
  std::string parsed_path_;
  bool parsed_ = false;
  bool applying_ = false;
};

}  // namespace platform::ui
