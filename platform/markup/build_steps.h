#pragma once
// The steps of a markup construction plan (syntax/markup_plan.h), resolved against the registered types
// and then run on one build. Resolving looks every name up (types, constructors, bindable properties,
// properties, events, handler methods) and converts constant texts; running only creates objects and
// sets values. The run-time loader resolves each step as it runs it; compiled pages resolve their steps
// from constant tables and keep them from their second build on (compiled_unit.h).

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/markup/compiled_texts.h"
#include "platform/markup/events.h"
#include "platform/markup/object_ref.h"
#include "platform/markup/syntax/markup_plan.h"
#include "platform/markup/value_text.h"
#include "platform/rtti/rtti.h"
#include "platform/ui/bindable/bindable_property.h"
#include "platform/ui/bindable/binding_mode.h"

namespace platform::ui {
class NameScope;
}

namespace platform::markup {

namespace detail {
class UndoLog;
}

struct MemberMatch;

class CellTemplate;
using NamespaceTable = NamespaceScopePtr;
// Makes the cell template of a data template: its parents (the data template, the list, the list's
// ancestors up to the page, innermost first) and the page its handlers target.
using CellTemplateFactory =
    std::function<std::shared_ptr<CellTemplate>(std::vector<ObjectRef> parents, ObjectRef page)>;

// The objects of one build of a unit (a page, or one cell); object 0 is the unit's root. `objects` is
// the unit's markup parent of each object (PlanUnit::parents); it must outlive the build.
class Build {
 public:
  // A page: its root is the page itself (held without ownership), and its handlers target the page.
  static Build for_page(rtti::Object& page, std::span<const int> objects);
  // A page that has a tree already: like for_page, and every change to the page itself is noted, so
  // that roll_back() can take them all back when the load fails.
  static Build for_load(rtti::Object& page, std::span<const int> objects);
  // A cell: its root is created by the build; look-ups continue in `parents` after the cell's own
  // objects, and handlers target `page`.
  static Build for_cell(std::span<const int> objects, std::vector<ObjectRef> parents, ObjectRef page);

  Build(Build&&) noexcept;
  Build& operator=(Build&&) noexcept;
  ~Build();

  rtti::Value& object(int index) { return objects_[static_cast<std::size_t>(index)]; }
  const rtti::Value& object(int index) const { return objects_[static_cast<std::size_t>(index)]; }
  // The object at `index`; InvalidOperationError when it is a plain value.
  rtti::Object& object_at(int index) const;
  // The object whose methods handle the unit's events (the page).
  const ObjectRef& handler_target() const;
  const std::vector<ObjectRef>& parents() const { return parents_; }
  // The object at `index` and its markup ancestors up to the root, innermost first, then the parents the
  // build continues in: where static resources are looked up.
  std::vector<rtti::Object*> chain(int index) const;
  // The markup ancestors of `index` (the object itself first), as indices.
  std::vector<int> ancestors(int index) const;

  ui::NameScope* scope() const { return scope_.get(); }
  // Creates the unit's name scope and attaches it to the root (after the objects exist).
  void attach_name_scope();
  // The root (a cell's result).
  rtti::ObjectPtr root() const { return objects_.front().object(); }

  // Where a change to the object at `index` is to be noted first: the undo log when that object is the
  // page of a load, else null.
  detail::UndoLog* undo_log_for(int index) const { return index == 0 ? undo_.get() : nullptr; }
  // Takes back every noted change to the page (a load that failed).
  void roll_back();

 private:
  Build() = default;

  std::span<const int> parents_of_;
  std::vector<rtti::Value> objects_;
  // A page is referred to only once a handler or a cell template needs it (that gives it an anchor).
  rtti::Object* page_ = nullptr;
  mutable std::optional<ObjectRef> handler_target_;
  std::vector<ObjectRef> parents_;
  std::shared_ptr<ui::NameScope> scope_;
  std::unique_ptr<detail::UndoLog> undo_;
};

// Step 1: create one object.
class Creation {
 public:
  // MarkupError for an unknown type, or one that cannot be created from what the markup gives.
  static Creation resolve(const CreateStep& step, const NamespaceTable& namespaces);
  // The same from a compiled page's table.
  static Creation resolve(const compiled::CreationText& step, const NamespaceTable& namespaces);
  const rtti::Type& type() const { return *type_; }
  // A refusal of the toolkit while the object is made is a MarkupError at the element's position.
  void apply(Build& build) const;

 private:
  template <class Step>
  static Creation resolve_step(const Step& step, const NamespaceTable& namespaces);
  void run(Build& build) const;

  int object_ = 0;
  SourcePosition position_;
  CreateKind kind_ = CreateKind::Instance;
  const rtti::Type* type_ = nullptr;
  const rtti::ConstructorInfo* constructor_ = nullptr;
  std::optional<TextValue> argument_;  // the construction argument, or a value element's value
  bool value_element_ = false;
  std::string path_;
  ui::BindingMode mode_ = ui::BindingMode::Default;
  std::string string_format_;
};

// Step 2: register a name in the unit's scope; an element without a style identifier gets the name as
// its style identifier.
class Naming {
 public:
  static Naming resolve(const NameStep& step) { return Naming(step); }
  // A refusal of the toolkit while the name is registered is a MarkupError at the name's position.
  void apply(Build& build) const;

 private:
  explicit Naming(const NameStep& step) : object_(step.object), name_(step.name), position_(step.position) {}
  void run(Build& build) const;
  int object_;
  std::string name_;
  SourcePosition position_;
};

// Step 2 of a compiled page: store a named element in the page's field of that name (registered with
// run-time type information). The page's root is stored without ownership, so a page does not own itself.
class FieldStore {
 public:
  // MarkupError when the page type has no such field, or the field cannot hold an object of `object_type`.
  static FieldStore resolve(const rtti::Type& page_type, const NameStep& step, const rtti::Type& object_type);
  void apply(Build& build) const;

 private:
  const rtti::FieldInfo* field_ = nullptr;
  int object_ = 0;
};

// Step 3: give a member of an object a value.
class Assignment {
 public:
  // `target_type` is the type of the target object, `handler_type` the type whose methods handle events,
  // and `value_type` the type of the value object (object and data-template values; its creation's type).
  static Assignment resolve(const AssignStep& step, const rtti::Type& target_type,
                            const rtti::Type& handler_type, const NamespaceTable& namespaces,
                            const rtti::Type* value_type = nullptr);
  // The same from a compiled page's table.
  static Assignment resolve(const compiled::AssignmentText& step, const rtti::Type& target_type,
                            const rtti::Type& handler_type, const NamespaceTable& namespaces,
                            const rtti::Type* value_type = nullptr);
  // A refusal of the toolkit while the value is set (an element that would be its own ancestor, a style
  // chain over the toolkit's bound) is a MarkupError at the position of the value.
  void apply(Build& build) const;
  // For a data-template value: makes its cell template with `factory` first.
  void apply_template(Build& build, const CellTemplateFactory& factory) const;

  enum class Slot { None, Bindable, Property, Dictionary, Event, SetterProperty, SetterValue };

 private:
  template <class Step>
  static Assignment resolve_step(const Step& step, const rtti::Type& target_type,
                                 const rtti::Type& handler_type, const NamespaceTable& namespaces,
                                 const rtti::Type* value_type);
  // Finds the member the step sets (its slot, and the property or event behind it); false when the
  // step sets nothing (a value element's text, which made the value itself).
  template <class Step>
  bool resolve_member(const Step& step, const rtti::Type& target_type);
  void take(const MemberMatch& match);
  // Checks the value against the member and converts a constant value once; false when the step sets
  // nothing after all.
  template <class Step>
  bool resolve_value(const Step& step, const rtti::Type& target_type, const rtti::Type& handler_type,
                     const rtti::Type* value_type);
  template <class Step>
  void resolve_text(const Step& step, const rtti::Type& target_type, const rtti::Type& handler_type);

  void run(Build& build) const;
  void make_template(Build& build, const CellTemplateFactory& factory) const;
  rtti::Value value(Build& build) const;
  rtti::Value provided(Build& build, const rtti::Value& value) const;
  void store(Build& build, rtti::Object& target, const rtti::Value& value) const;
  void add_to(Build& build, rtti::Object& target, rtti::Object& container, const rtti::Value& value) const;

  // What running the step needs of it.
  int target_ = 0;
  ValueKind value_kind_ = ValueKind::Text;
  int value_object_ = -1;
  bool clear_first_ = false;
  std::string key_;  // the value's x:Key
  SourcePosition position_;
  std::string member_name_;  // for messages: the name the member goes by
  Slot slot_ = Slot::None;
  std::shared_ptr<ui::BindableProperty> bindable_;
  const rtti::PropertyInfo* property_ = nullptr;
  const rtti::Type* member_type_ = nullptr;
  const EventInfo* event_ = nullptr;
  const rtti::MethodInfo* handler_ = nullptr;
  bool extension_ = false;  // the value object is a markup extension: its provided value is set
  // The converted text, a type, the constant that {x:Static} reads, or a setter's property.
  TextValue value_;
  NamespaceTable namespaces_;
};

}  // namespace platform::markup
