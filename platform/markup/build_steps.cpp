/*
 * Turns markup steps into live objects in two phases. A static resolve() looks up types, members,
 * constructors and handlers and refuses bad markup; a const apply() then carries the result out on
 * a Build. The Build holds one slot for each markup object, the parent index of each, the name
 * scope, the handler target and, for a load, an undo log. An object's Creation must be applied
 * before the steps that read its slot, and the name scope must be attached before a Naming. With
 * an undo log, assignments leave notes there from which roll_back() works.
 */
#include "platform/markup/build_steps.h"

#include <typeinfo>

#include "platform/markup/cell_template.h"
#include "platform/markup/detail/positioned_refusal.h"
#include "platform/markup/detail/undo_log.h"
#include "platform/markup/handlers.h"
#include "platform/markup/markup_constants.h"
#include "platform/markup/markup_extension.h"
#include "platform/markup/member_lookup.h"
#include "platform/markup/type_lookup.h"
#include "platform/ui/binding/binding.h"
#include "platform/ui/collections/observable_collection.h"
#include "platform/ui/elements/content_property_attribute.h"
#include "platform/ui/elements/element.h"
#include "platform/ui/elements/name_scope.h"
#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/elements/style.h"
#include "platform/ui/views/cells.h"

namespace platform::markup {
namespace {

// The target as the kind its slot needs; another kind fails as a reference dynamic_cast does.
template <class T>
T& target_as(rtti::Object& target) {
  if (auto* cast = rtti::object_cast<T>(&target)) {
    return *cast;
  }
  throw std::bad_cast();
}

const rtti::Type& dictionary_type() {
  return rtti::type_of<ui::ResourceDictionary>();
}

std::string describe_type(const rtti::Value& value) {
  const rtti::Type* type = value.type();
  return type != nullptr ? type->full_name() : "none";
}

// The item as the collection's element type takes it: as it is, or through the element type's public
// static conversion from the item's type (a shell content becomes a shell section).
rtti::Value collection_item(const ui::ObservableCollectionBase& collection, const rtti::Value& item,
                            SourcePosition position) {
  const rtti::Type& element = collection.element_type();
  // The null test comes first, since the type of a null item must not be dereferenced; a null goes
  // on to the collection as it is.
  if (item.is_null() || element.is_assignable_from(*item.type())) {
    return item;
  }
  // The first match in the order of methods() wins, whatever its name. Its parameter may be a base
  // of the item's type and its result a subtype of the element type.
  for (const rtti::MethodInfo* method : element.methods()) {
    if (method->is_static && method->is_public() && method->parameter_types.size() == 1 &&
        method->return_type != nullptr && !method->is_generic_definition() &&
        method->parameter_types.front()->is_assignable_from(*item.type()) &&
        element.is_assignable_from(*method->return_type)) {
      return method->invoke({}, {item});
    }
  }
  throw MarkupError(
      "a " + item.type()->full_name() + " cannot go into a collection of " + element.full_name(), position);
}

}  // namespace

// --- Build ---

Build Build::for_page(rtti::Object& page, std::span<const int> objects) {
  Build build;
  build.parents_of_ = objects;
  build.objects_.resize(objects.size());
  // The page exists before the build, so slot 0 is filled here and not by a Creation. `objects`
  // needs at least one entry, or there would be no front slot.
  build.objects_.front() = unowned(page);
  build.page_ = &page;
  return build;
}

// The same as for_page() but with an undo log; without one, roll_back() does nothing.
Build Build::for_load(rtti::Object& page, std::span<const int> objects) {
  Build build = for_page(page, objects);
  build.undo_ = std::make_unique<detail::UndoLog>();
  return build;
}

// A cell's slot 0 starts empty and waits for a Creation. `parents` are the objects around the
// template, so that chain() can go on past the cell's own root, and `page` is kept as the handler
// target because page_ is not set here.
Build Build::for_cell(std::span<const int> objects, std::vector<ObjectRef> parents, ObjectRef page) {
  Build build;
  build.parents_of_ = objects;
  build.objects_.resize(objects.size());
  build.parents_ = std::move(parents);
  build.handler_target_ = std::move(page);
  return build;
}

// Defaulted here, where undo_log.h has made UndoLog a complete type, as destroying undo_ needs.
Build::Build(Build&&) noexcept = default;
Build& Build::operator=(Build&&) noexcept = default;
Build::~Build() = default;

void Build::roll_back() {
  if (undo_) {
    undo_->roll_back();
  }
}

const ObjectRef& Build::handler_target() const {
  // Worked out on first use and kept. An empty ObjectRef is a valid answer too, for a build
  // without a page, and is not looked for again.
  if (!handler_target_) {
    handler_target_ = page_ != nullptr ? ObjectRef::to(*page_) : ObjectRef();
  }
  return *handler_target_;
}

// Fails for a slot that is still empty or holds a plain value. `held` ends on return, so the
// reference is good only while another owner, such as the slot, keeps the object.
rtti::Object& Build::object_at(int index) const {
  auto held = object(index).object();
  if (!held) {
    throw InvalidOperationError("markup object " + std::to_string(index) + " is no object");
  }
  return *held;
}

std::vector<int> Build::ancestors(int index) const {
  std::vector<int> out;
  // The walk starts at the index itself and stops at a negative parent: with the parents {-1, 0,
  // 1}, index 2 gives 2, 1, 0.
  for (int at = index; at >= 0; at = parents_of_[static_cast<std::size_t>(at)]) {
    out.push_back(at);
  }
  return out;
}

// The same walk as ancestors(), but yielding objects, nearest first, and continuing with the
// parents outside the build. Slots without an object and parents that yield a null pointer are
// left out, so positions in the result do not match depths in the markup.
std::vector<rtti::Object*> Build::chain(int index) const {
  // The first pass only counts, so that the result is allocated once.
  std::size_t depth = 0;
  for (int at = index; at >= 0; at = parents_of_[static_cast<std::size_t>(at)]) {
    ++depth;
  }
  std::vector<rtti::Object*> out;
  out.reserve(depth + parents_.size());
  for (int at = index; at >= 0; at = parents_of_[static_cast<std::size_t>(at)]) {
    if (rtti::Object* held = object(at).object_ptr()) {
      out.push_back(held);
    }
  }
  for (const auto& parent : parents_) {
    if (rtti::Object* object = parent.get()) {
      out.push_back(object);
    }
  }
  return out;
}

void Build::attach_name_scope() {
  // The scope is made even if the root cannot carry it, so that names can still be registered
  // through the build. For a cell the root's Creation must have run already, or there is no object
  // to attach the scope to.
  scope_ = std::make_shared<ui::NameScope>();
  if (auto* root = rtti::object_cast<ui::BindableObject>(objects_.front().object_ptr())) {
    if (undo_) {
      // Noted before the new scope replaces whatever the root held.
      undo_->note_bindable(*root, ui::NameScope::NameScopeProperty);
    }
    ui::NameScope::set_name_scope(*root, scope_);
  }
}

// --- Creation ---

Creation Creation::resolve(const CreateStep& step, const NamespaceTable& namespaces) {
  return resolve_step(step, namespaces);
}

Creation Creation::resolve(const compiled::CreationText& step, const NamespaceTable& namespaces) {
  return resolve_step(step, namespaces);
}

// One body for both forms of a step, so that they follow the same rules. An instance is tried as a
// value element first, then through a constructor that takes one of its arguments, and last
// through the parameterless constructor.
template <class Step>
Creation Creation::resolve_step(const Step& step, const NamespaceTable& namespaces) {
  Creation creation;
  creation.object_ = step.object;
  creation.position_ = step.position;
  creation.kind_ = step.kind;
  switch (step.kind) {
    case CreateKind::Binding: {
      creation.type_ = &rtti::type_of<ui::Binding>();
      creation.path_ = step.path;
      creation.string_format_ = step.string_format;
      // Without a written mode, mode_ keeps its initial value instead of being converted from
      // empty text.
      if (!step.mode.empty()) {
        creation.mode_ = convert_text(step.mode, rtti::type_of<ui::BindingMode>(),
                                      TextContext{creation.type_, "Mode", namespaces, step.position})
                             .template as<ui::BindingMode>();
      }
      return creation;
    }
    case CreateKind::TypedTemplate: {
      // Checked while resolving, because run() merely hands the type to the DataTemplate and makes
      // no element that could reveal a wrong one.
      const rtti::Type& made = find_type(step.type, step.position);
      if (!rtti::type_of<ui::Element>().is_assignable_from(made) || !markup_can_create(made)) {
        throw MarkupError("a data template made from a type makes elements that markup can create; '" +
                              excerpt(written_name(step.type)) + "' is none",
                          step.position);
      }
      creation.type_ = &rtti::type_of<ui::DataTemplate>();
      creation.argument_.emplace(written_name(step.type), rtti::type_of<const rtti::Type*>(),
                                 TextContext{creation.type_, "Type", namespaces, step.position});
      return creation;
    }
    case CreateKind::Instance:
      break;
  }
  creation.type_ = &find_type(step.type, step.position);
  const rtti::Type& type = *creation.type_;
  // The element's text is the whole value, so no constructor is chosen.
  // Assignment::resolve_member() drops the content assignment of such an element for the same
  // reason.
  if (type.is_value_type() || &type == &rtti::type_of<std::string>()) {
    creation.value_element_ = true;
    creation.argument_.emplace(step.text, type, TextContext{&type, {}, namespaces, step.position});
    return creation;
  }
  if (!markup_can_create(type)) {
    throw MarkupError("markup cannot create a '" + type.full_name() + "'", step.position);
  }
  // The first argument with a matching constructor decides and ends the search; its text is
  // converted to that constructor's first parameter type. If no argument matches, the
  // parameterless constructor below is used.
  for (const auto& argument : step.arguments) {
    if (const rtti::ConstructorInfo* constructor = construction_constructor(type, argument.name)) {
      creation.constructor_ = constructor;
      creation.argument_.emplace(argument.text, *constructor->parameter_types.front(),
                                 TextContext{&type, argument.name, namespaces, argument.position});
      return creation;
    }
  }
  creation.constructor_ = type.parameterless_constructor();
  if (creation.constructor_ == nullptr || !creation.constructor_->is_public()) {
    throw MarkupError(
        "'" + type.full_name() + "' cannot be created: it has no public parameterless constructor",
        step.position);
  }
  return creation;
}

void Creation::apply(Build& build) const {
  try {
    run(build);
  } catch (...) {
    // A constructor knows nothing of the markup, so its failure is passed on together with the
    // step's position.
    detail::rethrow_positioned(position_);
  }
}

void Creation::run(Build& build) const {
  // The result goes into the object's slot, where later steps find it. The Creation itself stays
  // unchanged, so one resolved step can be applied to several builds.
  rtti::Value& slot = build.object(object_);
  switch (kind_) {
    case CreateKind::Binding:
      slot = rtti::ObjectPtr(ui::Binding::create(path_, mode_, string_format_));
      return;
    case CreateKind::TypedTemplate:
      slot = rtti::ObjectPtr(std::make_shared<ui::DataTemplate>(argument_->get().as<const rtti::Type*>()));
      return;
    case CreateKind::Instance:
      break;
  }
  // Must be tested before argument_, which a value element has too, though it has no constructor
  // to pass it to.
  if (value_element_) {
    slot = argument_->get();
  } else if (argument_) {
    slot = constructor_->invoke({argument_->get()});
  } else {
    slot = constructor_->invoke({});
  }
}

// --- Naming and fields ---

void Naming::apply(Build& build) const {
  try {
    run(build);
  } catch (...) {
    detail::rethrow_positioned(position_);
  }
}

void Naming::run(Build& build) const {
  auto object = build.object(object_).object();
  // A value element has no object to register, and the scope is missing until attach_name_scope()
  // has run; both end in the same error.
  if (!object || build.scope() == nullptr) {
    throw MarkupError("only an object can have a name ('" + excerpt(name_) + "')", position_);
  }
  build.scope()->register_name(name_, *object);
  // The name serves as style id only where none is set, so an id given earlier is kept.
  if (auto* element = dynamic_cast<ui::Element*>(object.get()); element && element->style_id().empty()) {
    if (detail::UndoLog* undo = build.undo_log_for(object_)) {
      undo->note_style_id(*element);
    }
    element->set_style_id(name_);
  }
}

FieldStore FieldStore::resolve(const rtti::Type& page_type, const NameStep& step,
                               const rtti::Type& object_type) {
  FieldStore store;
  store.object_ = step.object;
  // A static field of the same name is passed over, since the element belongs to one page
  // instance.
  for (const rtti::FieldInfo* field : page_type.fields()) {
    if (field->name == step.name && !field->is_static) {
      store.field_ = field;
      break;
    }
  }
  if (store.field_ == nullptr) {
    throw MarkupError("the page class '" + page_type.full_name() + "' has no field '" + excerpt(step.name) +
                          "' for the named element",
                      step.position);
  }
  // Checked against the object's type here, so a mismatch is reported with its position before
  // anything is built.
  if (!store.field_->field_type->is_assignable_from(object_type)) {
    throw MarkupError("the field '" + excerpt(step.name) + "' holds a " +
                          store.field_->field_type->full_name() + ", but the element named so is a " +
                          object_type.full_name(),
                      step.position);
  }
  return store;
}

void FieldStore::apply(Build& build) const {
  // Slot 0 must hold the page that declares the field, and the named object's Creation must have
  // run.
  field_->set(build.object(0), build.object(object_));
}

// --- Assignment ---

Assignment Assignment::resolve(const AssignStep& step, const rtti::Type& target_type,
                               const rtti::Type& handler_type, const NamespaceTable& namespaces,
                               const rtti::Type* value_type) {
  return resolve_step(step, target_type, handler_type, namespaces, value_type);
}

Assignment Assignment::resolve(const compiled::AssignmentText& step, const rtti::Type& target_type,
                               const rtti::Type& handler_type, const NamespaceTable& namespaces,
                               const rtti::Type* value_type) {
  return resolve_step(step, target_type, handler_type, namespaces, value_type);
}

// Works in two stages: resolve_member() finds where the value goes, then resolve_value() checks
// what may go there. If either returns false there is nothing left to do, and Slot::None makes
// run() return at once.
template <class Step>
Assignment Assignment::resolve_step(const Step& step, const rtti::Type& target_type,
                                    const rtti::Type& handler_type, const NamespaceTable& namespaces,
                                    const rtti::Type* value_type) {
  Assignment assignment;
  assignment.target_ = step.target;
  assignment.value_kind_ = step.value.kind;
  assignment.value_object_ = step.value.object;
  assignment.clear_first_ = step.clear_first;
  assignment.key_ = step.member.key;
  assignment.position_ = step.position;
  assignment.namespaces_ = namespaces;
  assignment.member_name_ = step.member.name;
  if (!assignment.resolve_member(step, target_type) ||
      !assignment.resolve_value(step, target_type, handler_type, value_type)) {
    assignment.slot_ = Slot::None;
    return assignment;
  }
  // A plain property passes with a key, because whether it holds a dictionary is known only once
  // the object exists; add_to() checks again then.
  if (!step.member.key.empty() && assignment.slot_ != Slot::Dictionary &&
      assignment.slot_ != Slot::Property) {
    throw MarkupError("x:Key names only the entries of a resource dictionary", step.position);
  }
  return assignment;
}

// A bindable property wins over an event, and an event over a plain property, so a match with
// neither of the first two must carry a property. An event leaves member_type_ unset, as its text
// names a method and is not converted.
void Assignment::take(const MemberMatch& match) {
  bindable_ = match.bindable;
  event_ = match.event;
  property_ = match.property;
  if (match.bindable) {
    slot_ = Slot::Bindable;
    member_type_ = &match.bindable->value_type();
  } else if (match.event != nullptr) {
    slot_ = Slot::Event;
  } else {
    slot_ = Slot::Property;
    member_type_ = match.property->property_type;
  }
}

template <class Step>
bool Assignment::resolve_member(const Step& step, const rtti::Type& target_type) {
  const auto& member = step.member;
  const SourcePosition at = step.position;
  switch (member.kind) {
    case MemberKind::Property:
      take(find_member(target_type, member.name, at));
      return true;
    case MemberKind::Attached: {
      // The owner is the type written in the markup, not the target's, which merely has to be a
      // BindableObject able to store the value.
      const rtti::Type& owner = find_type(member.owner, at);
      bindable_ = find_bindable_property(owner, member.name);
      if (!bindable_) {
        throw MarkupError(
            "'" + owner.full_name() + "' declares no attached property '" + excerpt(member.name) + "'", at);
      }
      if (!rtti::type_of<ui::BindableObject>().is_assignable_from(target_type)) {
        throw MarkupError("the attached property '" + excerpt(member.name) + "' cannot be set on a " +
                              target_type.full_name(),
                          at);
      }
      slot_ = Slot::Bindable;
      member_type_ = &bindable_->value_type();
      return true;
    }
    case MemberKind::Content:
      if (target_type.is_value_type() || &target_type == &rtti::type_of<std::string>()) {
        return false;  // a value element's text made the value itself
      }
      // Tested before the content property: entries go into the dictionary itself, so there is no
      // member to find.
      if (dictionary_type().is_assignable_from(target_type)) {
        slot_ = Slot::Dictionary;
        return true;
      }
      // The name found replaces the step's own, so that later messages and markup extensions see
      // the real property.
      member_name_ = ui::content_property_name(target_type);
      if (member_name_.empty()) {
        throw MarkupError("'" + target_type.full_name() + "' has no content property", at);
      }
      take(find_member(target_type, member_name_, at));
      return true;
    case MemberKind::SetterProperty:
    case MemberKind::SetterValue:
      // Compared by identity, so a type derived from Setter is refused as well.
      if (&target_type != &rtti::type_of<ui::Setter>()) {
        throw MarkupError("a setter's property and value belong on a Setter", at);
      }
      // The type of the property found becomes member_type_, so a setter's value text is converted
      // to what that property takes, not to a type of the Setter's own.
      bindable_ = find_setter_property(find_type(member.owner, at), member.name, *namespaces_, at);
      member_type_ = &bindable_->value_type();
      slot_ = member.kind == MemberKind::SetterProperty ? Slot::SetterProperty : Slot::SetterValue;
      return true;
  }
  return true;
}

template <class Step>
bool Assignment::resolve_value(const Step& step, const rtti::Type& target_type,
                               const rtti::Type& handler_type, const rtti::Type* value_type) {
  const auto& value = step.value;
  const SourcePosition at = step.position;
  // A mistake of the caller and not of the markup, hence no MarkupError.
  if (value.kind == ValueKind::Object && value_type == nullptr) {
    throw InvalidOperationError("an object value needs its type");
  }
  // An early step must therefore come with a value type, whatever the kind of its value.
  if (step.early && !dictionary_type().is_assignable_from(*value_type)) {
    return false;  // only a resource dictionary is assigned before its entries
  }
  // Remembered for run(), which then stores what the extension provides and not the extension
  // object.
  extension_ =
      value.kind == ValueKind::Object && rtti::type_of<IMarkupExtension>().is_assignable_from(*value_type);
  // These three checks stand before the switch because several kinds below return true without
  // looking at the slot. run() relies on them: it takes for granted that an event has a handler
  // and that a binding has a bindable property.
  if (slot_ == Slot::Event && value.kind != ValueKind::Text) {
    throw MarkupError("the event '" + excerpt(member_name_) + "' takes the name of a handler method", at);
  }
  if (value.kind == ValueKind::Binding && slot_ != Slot::Bindable) {
    throw MarkupError("'" + excerpt(member_name_) + "' of '" + target_type.full_name() + "' is not bindable",
                      at);
  }
  if (slot_ == Slot::SetterProperty && value.kind != ValueKind::Text) {
    throw MarkupError("a setter's Property is the name of a bindable property", at);
  }
  switch (value.kind) {
    case ValueKind::Text:
      if (slot_ == Slot::Property && !property_->can_write()) {
        // Asks the same question as Creation::resolve_step(), so text that served as a constructor
        // argument is not reported as an attempt to write a read-only property.
        if (construction_constructor(target_type, member_name_) != nullptr) {
          return false;  // given to the constructor
        }
        throw MarkupError("'" + excerpt(member_name_) + "' of '" + target_type.full_name() + "' is read-only",
                          at);
      }
      resolve_text(step, target_type, handler_type);
      return true;
    case ValueKind::StaticMember: {
      const rtti::Type& owner = find_type(value.type, at);
      auto constant = find_constant(owner, value.text);
      if (!constant) {
        throw MarkupError(
            "'" + owner.full_name() + "' has no constant '" + excerpt(value.text) + "' for markup", at);
      }
      value_ = TextValue(std::move(*constant));
      return true;
    }
    case ValueKind::Type:
      value_ = TextValue(&find_type(value.type, at));
      return true;
    // Nothing to look up yet: value() reads the slot, or gives an empty value for null, when the
    // step is applied.
    case ValueKind::Null:
    case ValueKind::Object:
    case ValueKind::Binding:
    case ValueKind::TemplateBody:
      return true;
  }
  return true;
}

template <class Step>
void Assignment::resolve_text(const Step& step, const rtti::Type& target_type,
                              const rtti::Type& handler_type) {
  const SourcePosition at = step.position;
  switch (slot_) {
    case Slot::Event:
      // Looked up on the handler type, not on the target: the method belongs to the class behind
      // the page or cell, and it is matched against the event here.
      handler_ = &find_handler_method(handler_type, step.value.text, *event_, at);
      return;
    case Slot::SetterProperty:
      // resolve_member() has already turned the text into bindable_, which is what run() hands to
      // the setter.
      value_ = TextValue(rtti::ObjectPtr(bindable_));
      return;
    case Slot::Dictionary:
      throw MarkupError("a resource dictionary holds elements, not text", at);
    default:
      value_ =
          TextValue(step.value.text, *member_type_, TextContext{&target_type, member_name_, namespaces_, at});
      return;
  }
}

// Text, constants and types were settled by resolve(); objects, bindings and templates are read
// from their slot, so their Creation must have run first.
rtti::Value Assignment::value(Build& build) const {
  switch (value_kind_) {
    case ValueKind::Text:
    case ValueKind::StaticMember:
    case ValueKind::Type:
      return value_.get();
    case ValueKind::Object:
    case ValueKind::Binding:
    case ValueKind::TemplateBody:
      return build.object(value_object_);
    case ValueKind::Null:
      break;
  }
  return {};
}

rtti::Value Assignment::provided(Build& build, const rtti::Value& value) const {
  auto* extension = rtti::object_cast<IMarkupExtension>(value.object_ptr());
  if (extension == nullptr) {
    throw InvalidOperationError("markup object " + std::to_string(value_object_) + " is no markup extension");
  }
  // An extension is told the name the member itself carries; the name from the step serves only
  // where there is neither a bindable nor a plain property.
  std::string member_name = member_name_;
  if (bindable_) {
    member_name = bindable_->name();
  } else if (property_ != nullptr) {
    member_name = property_->name;
  }
  // The extension sees the target, the objects around it from the nearest outwards, the build's
  // root object and the name scope, so it can look things up by position in the tree or by name.
  ServiceProvider services({&build.object_at(target_), bindable_, member_name}, build.chain(target_),
                           build.object(0).object().get(), build.scope(), namespaces_, position_);
  rtti::Value result = extension->provide_value(services);
  // Checked here so that the message can name the member and the extension's place in the markup.
  if (member_type_ != nullptr && slot_ != Slot::Dictionary && !fits(result, *member_type_)) {
    // A collection property takes items of other types; the collection checks them.
    bool adds_to_collection = slot_ == Slot::Property && !property_->can_write();
    if (!adds_to_collection) {
      throw InvalidCastError("the value for '" + excerpt(member_name) + "' (" + describe(position_) +
                             ") is a " + describe_type(result) + ", not a " + member_type_->full_name());
    }
  }
  return result;
}

void Assignment::apply(Build& build) const {
  try {
    run(build);
  } catch (...) {
    detail::rethrow_positioned(position_);
  }
}

void Assignment::run(Build& build) const {
  if (slot_ == Slot::None) {
    return;
  }
  rtti::Object& target = build.object_at(target_);
  // Null if there is nothing to record for this target, so each use below tests it.
  detail::UndoLog* undo = build.undo_log_for(target_);
  switch (slot_) {
    case Slot::Event: {
      // Hooked first and noted second, unlike the other changes: the note is the very function
      // that hooking returns.
      auto unhook = hook_handler(target, *event_, *handler_, build.handler_target());
      if (undo != nullptr) {
        undo->note(std::move(unhook));
      }
      return;
    }
    case Slot::SetterProperty:
      if (undo != nullptr) {
        undo->note_setter(target_as<ui::Setter>(target));
      }
      target_as<ui::Setter>(target).set_property(bindable_);
      return;
    default:
      break;
  }
  // A binding is attached to the property instead of being stored as its value, so it must not
  // reach store().
  if (value_kind_ == ValueKind::Binding) {
    auto binding = rtti::object_pointer_cast<ui::BindingBase>(build.object(value_object_).object());
    auto& bindable = target_as<ui::BindableObject>(target);
    if (undo != nullptr) {
      undo->note_bindable(bindable, bindable_);
    }
    bindable.set_binding(bindable_, std::move(binding));
    return;
  }
  store(build, target, extension_ ? provided(build, value(build)) : value(build));
}

// The template gets its loader before it is assigned, so the target does not receive one that
// cannot build cells yet. Only the first half is wrapped here, as apply() adds the position to its
// own failures.
void Assignment::apply_template(Build& build, const CellTemplateFactory& factory) const {
  try {
    make_template(build, factory);
  } catch (...) {
    detail::rethrow_positioned(position_);
  }
  apply(build);
}

void Assignment::make_template(Build& build, const CellTemplateFactory& factory) const {
  auto data_template = rtti::object_pointer_cast<ui::DataTemplate>(build.object(value_object_).object());
  if (!data_template) {
    throw InvalidOperationError("markup object " + std::to_string(value_object_) + " is no data template");
  }
  // Nearest first, as in chain(): the template, the target and its ancestors, then the parents
  // outside this build. For target 2 under 1 under 0 that is template, 2, 1, 0, followed by the
  // outer ones, so a nested template sees the whole line. Unlike chain(), an ancestor that is no
  // object is an error here.
  std::vector<ObjectRef> parents{ObjectRef::to(*data_template)};
  for (int index : build.ancestors(target_)) {
    parents.push_back(ObjectRef::to(build.object_at(index)));
  }
  parents.insert(parents.end(), build.parents().begin(), build.parents().end());
  std::shared_ptr<CellTemplate> cells = factory(std::move(parents), build.handler_target());
  // The loader holds the shared pointer by value, which keeps `cells` alive for as long as the
  // loader exists.
  data_template->set_loader([cells]() { return cells->BuildCell(); });
}

void Assignment::store(Build& build, rtti::Object& target, const rtti::Value& value) const {
  detail::UndoLog* undo = build.undo_log_for(target_);
  switch (slot_) {
    case Slot::Bindable: {
      auto& bindable = target_as<ui::BindableObject>(target);
      if (undo != nullptr) {
        undo->note_bindable(bindable, bindable_);
      }
      bindable.set_value(bindable_, value);
      return;
    }
    case Slot::SetterValue:
      if (undo != nullptr) {
        undo->note_setter(target_as<ui::Setter>(target));
      }
      target_as<ui::Setter>(target).set_value(value);
      return;
    case Slot::Dictionary:
      // The target is its own container here, as the entries are written directly inside the
      // dictionary.
      add_to(build, target, target, value);
      return;
    case Slot::Property: {
      const rtti::Value& target_value = build.object(target_);
      // The value replaces the property's own only if the property is writable, no key is given,
      // and the value is null or of the right type. Otherwise it is meant for what the property
      // already holds: a keyed style for a writable dictionary property, say, becomes an entry and
      // does not replace the dictionary.
      if (property_->can_write() && key_.empty() && (value.is_null() || fits(value, *member_type_))) {
        if (undo != nullptr) {
          undo->note_property(*property_, target_value);
        }
        property_->set(target_value, value);
        return;
      }
      auto container = property_->get(target_value).object();
      // With nothing there to add to, the value simply has the wrong type, and the message says
      // so.
      if (!container) {
        throw InvalidCastError("'" + property_->name + "' (" + describe(position_) + ") takes a " +
                               member_type_->full_name() + ", not a " + describe_type(value));
      }
      add_to(build, target, *container, value);
      return;
    }
    default:
      return;
  }
}

void Assignment::add_to(Build& build, rtti::Object& target, rtti::Object& container,
                        const rtti::Value& value) const {
  // Noted before the clear as well as the add, so that the note covers the items that were there
  // before.
  if (detail::UndoLog* undo = build.undo_log_for(target_)) {
    undo->note_items(container);
  }
  if (auto* dictionary = rtti::object_cast<ui::ResourceDictionary>(&container)) {
    // Empties what the container held before this step's entry goes in; on a later step of the
    // same container it would discard the entries added by the earlier ones.
    if (clear_first_) {
      dictionary->clear();
    }
    // The key decides first, so a style with an x:Key is filed under that key. Without one, a
    // style goes through the overload that takes no key, and other values are refused.
    if (!key_.empty()) {
      dictionary->add(key_, value);
    } else if (auto style = std::dynamic_pointer_cast<ui::Style>(value.object())) {
      dictionary->add(style);
    } else {
      throw MarkupError("a resource needs an x:Key (only a style may go without one)", position_);
    }
    return;
  }
  if (auto* collection = rtti::object_cast<ui::ObservableCollectionBase>(&container)) {
    // The second half of the check in resolve_step(): a key on a plain property got this far, and
    // the container has now proved to be a collection.
    if (!key_.empty()) {
      throw MarkupError("x:Key names only the entries of a resource dictionary", position_);
    }
    if (clear_first_) {
      collection->clear();
    }
    collection->add_value(collection_item(*collection, value, position_));
    return;
  }
  // Names the target and not the container, since the target is the element the markup shows.
  throw MarkupError(
      "'" + target.runtime_type().full_name() + "' cannot take a " + describe_type(value) + " here",
      position_);
}

}  // namespace platform::markup
