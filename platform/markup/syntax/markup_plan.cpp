/*
 * Turns a parsed markup document into a Plan: flat lists of create, name and assign steps that
 * refer to objects by number. The work starts with the page as the first unit. Numbering has to
 * come first within a unit, because it fills infos_ and extension_objects_, which the name and
 * value passes look up. When the value pass reaches a data template, it plans the template's body
 * as a further unit, then adds the step that assigns the template. The namespace links are shared
 * by the units of a plan.
 */
#include "platform/markup/syntax/markup_plan.h"

#include <set>
#include <unordered_map>

#include "platform/markup/syntax/detail/element_reading.h"
#include "platform/markup/syntax/detail/extension_reading.h"
#include "platform/markup/syntax/markup_format.h"

namespace platform::markup {
namespace {

using detail::ElementInfo;

// Identifies a member by kind, first owner candidate and name; a plain property Title gives
// "0::Title". The value's key is left out, so values under different keys count as given to the
// same member.
std::string member_key(const MemberRef& member) {
  return std::to_string(static_cast<int>(member.kind)) + ":" +
         (member.owner.candidates.empty() ? std::string() : member.owner.candidates.front()) + ":" +
         member.name;
}

// Makes the plan of one unit (the page, or a data template's content) in its three passes; a data
// template inside a unit is planned as a unit of its own when the values pass reaches it.
class Planner {
 public:
  explicit Planner(Plan& plan) : plan_(plan) {}

  int plan_unit(const MarkupElement& root, bool page, int parent_unit, std::string template_class) {
    const int unit_index = static_cast<int>(plan_.units.size());
    // The slot is taken before the passes run, so the page gets index 0 and a template met during
    // its value pass gets a later one.
    plan_.units.emplace_back();
    Unit unit;
    unit.index = unit_index;
    unit.page = page;
    unit.plan.parent_unit = parent_unit;
    unit.plan.template_class = std::move(template_class);
    // Planning nests: a template's body is planned in the middle of the outer unit's value pass,
    // so the outer unit is put back at the end.
    Unit* outer = current_;
    current_ = &unit;
    // The root must be read here: number_objects() expects its own element in infos_ and reads
    // only the children.
    unit.plan.root_type = read(root, nullptr).type;
    unit.plan.root_position = root.position;
    number_objects(root, -1);
    register_names(root);
    assign_values(root);
    // Stored by index, because nested units may have grown the vector and moved its elements since
    // the slot was taken.
    plan_.units[static_cast<std::size_t>(unit_index)] = std::move(unit.plan);
    current_ = outer;
    return unit_index;
  }

 private:
  // What one unit gathers while it is planned. Only `plan` goes into the result.
  struct Unit {
    int index = 0;
    bool page = false;
    PlanUnit plan;
    std::set<std::string> names;
    // The member_key() of each member of the page's root that has had a value other than an early
    // one.
    std::set<std::string> root_members;
  };
  struct ExtensionObject {
    int object;
    CreateKind kind;
  };

  // Reads an element once and returns the stored result afterwards, so `parent` matters only on
  // the first call. References to entries of an unordered_map stay valid as it grows, which lets
  // callers hold one while they recurse.
  const ElementInfo& read(const MarkupElement& element, const ElementInfo* parent) {
    auto [it, added] = infos_.try_emplace(&element);
    if (added) {
      it->second = detail::read_element(element, parent);
    }
    return it->second;
  }

  // Throws for an element that the numbering pass has not read.
  const ElementInfo& info_of(const MarkupElement& element) const { return infos_.at(&element); }

  // The plan's link for a scope; the links of the scopes around it are added first.
  int namespaces_index(const NamespaceScope* scope) {
    std::vector<const NamespaceScope*> missing;
    for (const NamespaceScope* at = scope; at != nullptr && !namespace_indices_.contains(at);
         at = at->parent().get()) {
      missing.push_back(at);
    }
    // Added from the outermost inwards, so a link's parent is already in the plan. With link 0
    // present and two new scopes inside it, the outer becomes link 1 with parent 0 and the inner
    // link 2 with parent 1.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      const NamespaceScope* around = (*it)->parent().get();
      plan_.namespaces.push_back(
          {around != nullptr ? namespace_indices_.at(around) : -1, (*it)->declarations()});
      namespace_indices_.emplace(*it, static_cast<int>(plan_.namespaces.size()) - 1);
    }
    return namespace_indices_.at(scope);
  }

  // --- Pass 1: objects, in pre-order ---

  int next_object(int parent) {
    // An object's number is its position in `parents`, counted from 0 in each unit.
    current_->plan.parents.push_back(parent);
    return static_cast<int>(current_->plan.parents.size()) - 1;
  }

  void number_objects(const MarkupElement& element, int parent) {
    ElementInfo& info = infos_.at(&element);
    info.index = next_object(parent);
    // The page's root still takes number 0, so in the page object n is made by creations[n - 1],
    // but in a template's unit by creations[n].
    if (!(current_->page && parent < 0)) {
      CreateStep step;
      step.object = info.index;
      step.type = info.type;
      step.arguments = info.construction_arguments;
      step.text = element.text;
      step.namespaces = namespaces_index(element.namespaces.get());
      step.position = element.position;
      current_->plan.creations.push_back(std::move(step));
    }
    // Extension objects come before the child elements. For a page root with one instance
    // extension that nests another, and then one child, the numbers are 0, 1, 2, 3 and the parents
    // -1, 0, 1, 0.
    for (const auto& attribute : info.attributes) {
      if (attribute.value.extension) {
        number_extension(*attribute.value.extension, info.index, element);
      }
    }
    for (const MarkupElement* child : info.in_document_order) {
      read(*child, &info);
      number_objects(*child, info.index);
    }
  }

  // The extension's object, then those of the extensions among its arguments.
  void number_extension(const ExtensionSyntax& extension, int parent, const MarkupElement& element) {
    auto step = detail::extension_creation(extension, *element.namespaces);
    // Without a step the extension gets no object; its absence from extension_objects_ is what
    // makes extension_value() treat it as a constant.
    if (!step) {
      return;
    }
    step->object = next_object(parent);
    step->namespaces = namespaces_index(element.namespaces.get());
    // Copied out now, because the step is moved into the plan below.
    const ExtensionObject made{step->object, step->kind};
    extension_objects_.emplace(&extension, made);
    current_->plan.creations.push_back(std::move(*step));
    // For the other kinds the arguments get no objects here, and extension_value() adds no
    // assignments for them either.
    if (made.kind != CreateKind::Instance) {
      return;
    }
    for (const auto& argument : extension.positional) {
      if (argument.nested) {
        number_extension(*argument.nested, made.object, element);
      }
    }
    for (const auto& [name, argument] : extension.named) {
      if (argument.nested) {
        number_extension(*argument.nested, made.object, element);
      }
    }
  }

  // --- Pass 2: names, in document order ---

  void register_names(const MarkupElement& element) {
    const ElementInfo& info = info_of(element);
    if (!info.name.empty()) {
      // The set belongs to the unit, so names are checked for repeats within one unit and not
      // across units.
      if (!current_->names.insert(info.name).second) {
        throw MarkupError("the name '" + excerpt(info.name) + "' is used twice", info.name_position);
      }
      current_->plan.names.push_back({info.index, info.name, info.name_position});
    }
    for (const MarkupElement* child : info.in_document_order) {
      register_names(*child);
    }
  }

  // --- Pass 3: values, depth first ---

  void emit(int target, MemberRef member, ValueRef value, const MarkupElement& element,
            SourcePosition position, bool early = false) {
    AssignStep step;
    step.target = target;
    step.member = std::move(member);
    step.value = std::move(value);
    step.namespaces = namespaces_index(element.namespaces.get());
    step.position = position;
    step.early = early;
    // Marks the first step for a member of the page's root: of two content children, the first
    // gets clear_first and the second does not. An early step neither gets the mark nor uses it
    // up.
    if (current_->page && target == 0 && !early) {
      step.clear_first = current_->root_members.insert(member_key(step.member)).second;
    }
    current_->plan.assigns.push_back(std::move(step));
  }

  ValueRef extension_value(const ExtensionSyntax& extension, const MarkupElement& element) {
    auto made = extension_objects_.find(&extension);
    if (made == extension_objects_.end()) {
      return detail::constant_extension_value(extension, *element.namespaces);
    }
    ValueRef value;
    value.object = made->second.object;
    value.kind = made->second.kind == CreateKind::Binding ? ValueKind::Binding : ValueKind::Object;
    if (made->second.kind == CreateKind::Instance) {
      // These steps are added before the caller adds its own, so the extension object has its
      // arguments before it is used as a value.
      assign_extension_arguments(extension, element);
    }
    return value;
  }

  ValueRef argument_value(const ExtensionArgument& argument, const MarkupElement& element) {
    if (argument.nested) {
      return extension_value(*argument.nested, element);
    }
    ValueRef value;
    value.text = argument.text;
    return value;
  }

  // An extension object's own values: its positional argument goes to its content property.
  void assign_extension_arguments(const ExtensionSyntax& extension, const MarkupElement& element) {
    const int object = extension_objects_.at(&extension).object;
    for (const auto& argument : extension.positional) {
      // The value is worked out before emit() runs, so the steps of a nested extension come ahead
      // of the step that assigns it.
      emit(object, {MemberKind::Content, {}, {}, {}}, argument_value(argument, element), element,
           extension.position);
    }
    for (const auto& [name, argument] : extension.named) {
      emit(object, {MemberKind::Property, name, {}, {}}, argument_value(argument, element), element,
           extension.position);
    }
  }

  // An element given as a value: its own values first, then the assignment. A resource dictionary
  // that is a property element's only value is assigned before its entries are added, too.
  void assign_element(int target, const MemberRef& member, const MarkupElement& value_element,
                      const MarkupElement& owner, bool only_child) {
    const ElementInfo& info = info_of(value_element);
    MemberRef with_key = member;
    with_key.key = info.key;
    // The resulting order is the early step, the steps for the entries, then the full assignment
    // below. Direct content never takes this path, as its caller passes false for only_child.
    if (only_child && detail::is_toolkit_element(value_element, format::kResourceDictionaryElement) &&
        member.kind != MemberKind::Content) {
      emit(target, with_key, {ValueKind::Object, {}, info.index, {}, -1}, owner, value_element.position,
           true);
    }
    assign_values(value_element);
    ValueRef value;
    value.object = info.index;
    if (info.template_body != nullptr) {
      value.kind = ValueKind::TemplateBody;
      // The value names both the template object and the unit of its body; the current unit
      // becomes the body's parent unit.
      value.unit = plan_unit(*info.template_body, false, current_->index, info.class_name);
    } else {
      value.kind = ValueKind::Object;
    }
    emit(target, with_key, value, owner, value_element.position);
  }

  void assign_values(const MarkupElement& element) {
    const ElementInfo& info = info_of(element);
    for (const auto& attribute : info.attributes) {
      ValueRef value;
      if (attribute.value.extension) {
        value = extension_value(*attribute.value.extension, element);
      } else {
        value.text = attribute.value.text;
      }
      emit(info.index, attribute.member, std::move(value), element, attribute.position);
    }
    for (const auto& property : info.property_elements) {
      auto values = detail::values_of(*property.element);
      // A property element without child elements gives its text, even when that is empty, whereas
      // empty element text further down adds no step.
      if (values.empty()) {
        ValueRef text;
        text.text = property.element->text;
        emit(info.index, property.member, std::move(text), element, property.element->text_position);
      }
      for (const MarkupElement* value : values) {
        assign_element(info.index, property.member, *value, element, values.size() == 1);
      }
    }
    for (const MarkupElement* child : info.content) {
      assign_element(info.index, {MemberKind::Content, {}, {}, {}}, *child, element, false);
    }
    if (!element.text.empty()) {
      ValueRef text;
      text.text = element.text;
      emit(info.index, {MemberKind::Content, {}, {}, {}}, std::move(text), element, element.text_position);
    }
  }

  Plan& plan_;
  Unit* current_ = nullptr;
  // Keyed by address, so the document's elements must stay where they are while the plan is made.
  std::unordered_map<const MarkupElement*, ElementInfo> infos_;
  std::unordered_map<const ExtensionSyntax*, ExtensionObject> extension_objects_;
  std::unordered_map<const NamespaceScope*, int> namespace_indices_;
};

}  // namespace

Plan plan_markup(const MarkupDocument& document) {
  Plan plan;
  // The class attribute counts only in the markup namespace; without one, class_name stays empty.
  for (const auto& attribute : document.root.attributes) {
    if (attribute.namespace_uri == format::kMarkupNamespace &&
        attribute.local_name == format::kClassAttribute) {
      plan.class_name = attribute.value;
    }
  }
  Planner(plan).plan_unit(document.root, true, -1, {});
  return plan;
}

}  // namespace platform::markup
