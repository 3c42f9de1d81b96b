#include "platform/markup/syntax/markup_plan.h"

#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/markup/syntax/extension_syntax.h"
#include "platform/markup/syntax/markup_names.h"
#include "platform/markup/syntax/type_names.h"

namespace platform::markup {
namespace {

using detail::NamespaceKind;

struct AttributeInfo {
  MemberSpec member;
  AttributeValue value;
  SourcePosition position;
};

struct PropertyElementInfo {
  const MarkupElement* element;
  MemberSpec member;
};

// What one element says, read once and used by every pass.
struct ElementInfo {
  int index = -1;
  TypeRef type;
  bool is_toolkit = false;
  std::string name;
  SourcePosition name_position;
  std::string key;
  std::string class_name;
  std::vector<AttributeInfo> attributes;
  std::vector<ConstructionArgument> construction_arguments;
  std::vector<PropertyElementInfo> property_elements;
  std::vector<const MarkupElement*> content;
  // Every element whose value goes to this one (property-element values and content), in document order.
  std::vector<const MarkupElement*> in_document_order;
  const MarkupElement* template_body = nullptr;
  std::optional<TypeRef> style_target;  // a Style: the type its setters set
};

bool is_toolkit_element(const MarkupElement& element, std::string_view local) {
  return element.namespace_uri == names::kToolkitNamespace && element.local_name == local;
}

bool is_design(const MarkupElement& element) {
  return element.namespace_uri == names::kDesignNamespace;
}

std::string member_key(const MemberSpec& member) {
  return std::to_string(static_cast<int>(member.kind)) + ":" +
         (member.owner.candidates.empty() ? std::string() : member.owner.candidates.front()) + ":" +
         member.name;
}

class Planner {
 public:
  explicit Planner(Plan& plan) : plan_(plan) {}

  int plan_unit(const MarkupElement& root, bool page, int parent_unit, std::string template_class) {
    int unit_index = static_cast<int>(plan_.units.size());
    plan_.units.emplace_back();
    Unit unit;
    unit.index = unit_index;
    unit.page = page;
    unit.plan.parent_unit = parent_unit;
    unit.plan.template_class = std::move(template_class);
    Unit* outer = current_;
    current_ = &unit;
    const ElementInfo& root_info = read(root, nullptr);
    unit.plan.root_type = root_info.type;
    unit.plan.root_position = root.position;
    index(root, -1);
    collect_names(root);
    visit(root);
    unit.plan.object_count = static_cast<int>(unit.parents.size());
    plan_.units[static_cast<std::size_t>(unit_index)] = std::move(unit.plan);
    current_ = outer;
    return unit_index;
  }

 private:
  struct Unit {
    int index = 0;
    bool page = false;
    PlanUnit plan;
    std::vector<int> parents;
    std::set<std::string> names;
    std::set<std::string> root_members;
  };

  // --- Reading elements ---

  int namespaces_index(const MarkupElement& element) {
    auto it = namespace_indices_.find(element.namespaces.get());
    if (it != namespace_indices_.end()) {
      return it->second;
    }
    int index = static_cast<int>(plan_.namespaces.size());
    plan_.namespaces.push_back(*element.namespaces);
    namespace_indices_.emplace(element.namespaces.get(), index);
    return index;
  }

  TypeRef element_type(const MarkupElement& element, std::string_view type_arguments,
                       SourcePosition position) {
    auto space = detail::classify_namespace(element.namespace_uri, element.position);
    std::string suffix;
    if (!type_arguments.empty()) {
      // Every combination of the arguments' candidates: "<A,B>".
      std::vector<std::string> combos{""};
      std::string_view rest = type_arguments;
      while (true) {
        auto comma = rest.find(',');
        auto argument = resolve_type_name(rest.substr(0, comma), *element.namespaces, position);
        std::vector<std::string> next;
        for (const auto& combo : combos) {
          for (const auto& candidate : argument.candidates) {
            next.push_back(combo.empty() ? candidate : combo + "," + candidate);
          }
        }
        combos = std::move(next);
        if (comma == std::string_view::npos) {
          break;
        }
        rest = rest.substr(comma + 1);
      }
      TypeRef ref;
      ref.written = element.qualified_name();
      for (const auto& combo : combos) {
        auto one =
            detail::type_in(space, element.local_name, "<" + combo + ">", ref.written, element.position);
        ref.candidates.insert(ref.candidates.end(), one.candidates.begin(), one.candidates.end());
      }
      return ref;
    }
    return detail::type_in(space, element.local_name, suffix, element.qualified_name(), element.position);
  }

  // "Owner.Name" on `element`: the element's own property when Owner is the element's own type name in
  // its namespace, else an attached property of Owner.
  MemberSpec dotted_member(std::string_view local, std::string_view owner_namespace,
                           const MarkupElement& element, SourcePosition position) {
    auto dot = local.rfind('.');
    std::string_view owner = local.substr(0, dot);
    MemberSpec member;
    member.name = std::string(local.substr(dot + 1));
    if (owner.empty() || member.name.empty()) {
      throw MarkupError("'" + std::string(local) + "' names no property", position);
    }
    if (owner == element.local_name && owner_namespace == element.namespace_uri) {
      member.kind = MemberKind::property;
      return member;
    }
    member.kind = MemberKind::attached;
    auto space = detail::classify_namespace(owner_namespace, position);
    member.owner = detail::type_in(space, owner, {}, std::string(owner), position);
    return member;
  }

  const ElementInfo& read(const MarkupElement& element, const ElementInfo* parent) {
    auto [it, added] = infos_.try_emplace(&element);
    ElementInfo& info = it->second;
    if (!added) {
      return info;
    }
    info.is_toolkit = element.namespace_uri == names::kToolkitNamespace;
    std::string type_arguments;
    const bool setter =
        parent != nullptr && parent->style_target && is_toolkit_element(element, names::kSetterElement);
    std::string setter_property;
    for (const auto& attribute : element.attributes) {
      if (attribute.namespace_uri == names::kMarkupNamespace) {
        if (attribute.local_name == names::kNameAttribute) {
          info.name = attribute.value;
          info.name_position = attribute.position;
        } else if (attribute.local_name == names::kKeyAttribute) {
          info.key = attribute.value;
        } else if (attribute.local_name == names::kClassAttribute) {
          info.class_name = attribute.value;
        } else if (attribute.local_name == names::kTypeArgumentsAttribute) {
          type_arguments = attribute.value;
        } else {
          throw MarkupError("unknown markup directive 'x:" + attribute.local_name + "'", attribute.position);
        }
      } else if (setter && attribute.namespace_uri.empty() &&
                 attribute.local_name == names::kSetterPropertyAttribute) {
        setter_property = attribute.value;
      }
    }
    info.type = element_type(element, type_arguments, element.position);
    if (setter && setter_property.empty()) {
      throw MarkupError("a setter names no property", element.position);
    }
    for (const auto& attribute : element.attributes) {
      if (attribute.namespace_uri == names::kMarkupNamespace ||
          attribute.namespace_uri == names::kDesignNamespace) {
        continue;
      }
      AttributeInfo entry;
      entry.position = attribute.position;
      entry.value = parse_attribute_value(attribute.value, attribute.position);
      if (setter && attribute.namespace_uri.empty() &&
          attribute.local_name == names::kSetterPropertyAttribute) {
        entry.member = {MemberKind::setter_property, setter_property, *parent->style_target, {}};
      } else if (setter && attribute.namespace_uri.empty() &&
                 attribute.local_name == names::kSetterValueAttribute) {
        entry.member = {MemberKind::setter_value, setter_property, *parent->style_target, {}};
      } else if (attribute.local_name.find('.') != std::string::npos) {
        std::string_view owner_namespace =
            attribute.namespace_uri.empty()
                ? detail::namespace_of_prefix("", *element.namespaces, attribute.position)
                : std::string_view(attribute.namespace_uri);
        entry.member = dotted_member(attribute.local_name, owner_namespace, element, attribute.position);
      } else if (!attribute.namespace_uri.empty()) {
        throw MarkupError(
            "the attribute '" + attribute.prefix + ":" + attribute.local_name + "' names no property",
            attribute.position);
      } else {
        entry.member = {MemberKind::property, attribute.local_name, {}, {}};
      }
      if (entry.member.kind == MemberKind::property && !entry.value.extension) {
        info.construction_arguments.push_back({entry.member.name, entry.value.text, attribute.position});
      }
      if (is_toolkit_element(element, names::kStyleElement) && entry.member.kind == MemberKind::property &&
          entry.member.name == names::kStyleTargetTypeAttribute && !entry.value.extension) {
        info.style_target = resolve_type_name(entry.value.text, *element.namespaces, attribute.position);
      }
      info.attributes.push_back(std::move(entry));
    }
    if (is_toolkit_element(element, names::kStyleElement) && !info.style_target) {
      throw MarkupError("a style needs a TargetType", element.position);
    }
    for (const auto& child : element.children) {
      if (is_design(child)) {
        continue;
      }
      if (child.local_name.find('.') == std::string::npos) {
        info.content.push_back(&child);
        continue;
      }
      PropertyElementInfo property{&child, {}};
      if (setter && child.namespace_uri == element.namespace_uri &&
          child.local_name ==
              std::string(names::kSetterElement) + "." + std::string(names::kSetterValueAttribute)) {
        property.member = {MemberKind::setter_value, setter_property, *parent->style_target, {}};
      } else {
        property.member = dotted_member(child.local_name, child.namespace_uri, element, child.position);
      }
      info.property_elements.push_back(property);
    }
    if (is_toolkit_element(element, names::kDataTemplateElement) && !info.content.empty()) {
      if (info.content.size() > 1) {
        throw MarkupError("a data template holds one element", info.content[1]->position);
      }
      info.template_body = info.content.front();
      info.content.clear();
    }
    for (const auto& child : element.children) {
      if (is_design(child) || &child == info.template_body) {
        continue;
      }
      if (child.local_name.find('.') == std::string::npos) {
        info.in_document_order.push_back(&child);
      } else {
        for (const MarkupElement* value : values_of(child)) {
          info.in_document_order.push_back(value);
        }
      }
    }
    return info;
  }

  const ElementInfo& info_of(const MarkupElement& element) { return infos_.at(&element); }

  // The element children of a property element or the content, read with their parent's context.
  std::vector<const MarkupElement*> values_of(const MarkupElement& property_element) {
    std::vector<const MarkupElement*> out;
    for (const auto& child : property_element.children) {
      if (!is_design(child)) {
        out.push_back(&child);
      }
    }
    return out;
  }

  // --- Pass 1: objects ---

  int next_object(int parent) {
    current_->parents.push_back(parent);
    return static_cast<int>(current_->parents.size()) - 1;
  }

  void index(const MarkupElement& element, int parent) {
    ElementInfo& info = infos_.at(&element);
    info.index = next_object(parent);
    if (!(current_->page && parent < 0)) {
      CreateStep step;
      step.object = info.index;
      step.type = info.type;
      step.arguments = info.construction_arguments;
      step.text = element.text;
      step.namespaces = namespaces_index(element);
      step.position = element.position;
      current_->plan.creations.push_back(std::move(step));
    }
    for (const auto& attribute : info.attributes) {
      if (attribute.value.extension) {
        index_extension(*attribute.value.extension, info.index, element);
      }
    }
    for (const MarkupElement* child : info.in_document_order) {
      read(*child, &info);
      index(*child, info.index);
    }
  }

  enum class ExtensionKind { binding, null, static_member, type, typed_template, object };

  ExtensionKind kind_of(const ExtensionSyntax& extension, const MarkupElement& element) {
    auto [prefix, local] = detail::split_prefix(extension.type_name);
    auto space = detail::namespace_of_prefix(prefix, *element.namespaces, extension.position);
    if (space == names::kMarkupNamespace) {
      if (local == names::kNullExtension) {
        return ExtensionKind::null;
      }
      if (local == names::kStaticExtension) {
        return ExtensionKind::static_member;
      }
      if (local == names::kTypeExtension) {
        return ExtensionKind::type;
      }
      throw MarkupError("unknown markup extension '" + extension.type_name + "'", extension.position);
    }
    if (space == names::kToolkitNamespace && local == names::kBindingExtension) {
      return ExtensionKind::binding;
    }
    if (space == names::kToolkitNamespace && local == names::kDataTemplateElement) {
      return ExtensionKind::typed_template;
    }
    return ExtensionKind::object;
  }

  const std::string& only_positional(const ExtensionSyntax& extension) {
    if (extension.positional.size() != 1 || extension.positional.front().nested || !extension.named.empty()) {
      throw MarkupError("'" + extension.type_name + "' takes one name", extension.position);
    }
    return extension.positional.front().text;
  }

  void index_extension(const ExtensionSyntax& extension, int parent, const MarkupElement& element) {
    CreateStep step;
    step.namespaces = namespaces_index(element);
    step.position = extension.position;
    switch (kind_of(extension, element)) {
      case ExtensionKind::null:
      case ExtensionKind::static_member:
      case ExtensionKind::type:
        return;
      case ExtensionKind::binding:
        step.kind = CreateKind::binding;
        read_binding(extension, step);
        break;
      case ExtensionKind::typed_template:
        step.kind = CreateKind::typed_template;
        step.type = resolve_type_name(only_positional(extension), *element.namespaces, extension.position);
        break;
      case ExtensionKind::object: {
        step.kind = CreateKind::instance;
        step.type = extension_type(extension, element);
        for (const auto& [name, argument] : extension.named) {
          if (!argument.nested) {
            step.arguments.push_back({name, argument.text, extension.position});
          }
        }
        break;
      }
    }
    step.object = next_object(parent);
    extension_indices_[&extension] = step.object;
    int object = step.object;
    current_->plan.creations.push_back(std::move(step));
    if (kind_of(extension, element) == ExtensionKind::object) {
      if (extension.positional.size() > 1) {
        throw MarkupError("'" + extension.type_name + "' takes one positional argument", extension.position);
      }
      for (const auto& argument : extension.positional) {
        if (argument.nested) {
          index_extension(*argument.nested, object, element);
        }
      }
      for (const auto& [name, argument] : extension.named) {
        if (argument.nested) {
          index_extension(*argument.nested, object, element);
        }
      }
    }
  }

  TypeRef extension_type(const ExtensionSyntax& extension, const MarkupElement& element) {
    auto [prefix, local] = detail::split_prefix(extension.type_name);
    auto space = detail::classify_namespace(
        detail::namespace_of_prefix(prefix, *element.namespaces, extension.position), extension.position);
    TypeRef with_suffix = detail::type_in(space, std::string(local) + std::string(names::kExtensionSuffix),
                                          {}, extension.type_name, extension.position);
    TypeRef plain = detail::type_in(space, local, {}, extension.type_name, extension.position);
    with_suffix.candidates.insert(with_suffix.candidates.end(), plain.candidates.begin(),
                                  plain.candidates.end());
    return with_suffix;
  }

  void read_binding(const ExtensionSyntax& extension, CreateStep& step) {
    if (extension.positional.size() > 1) {
      throw MarkupError("a binding takes one path", extension.position);
    }
    auto text_of = [&](const ExtensionArgument& argument) {
      if (argument.nested) {
        throw MarkupError("a binding's arguments are texts", extension.position);
      }
      return argument.text;
    };
    if (!extension.positional.empty()) {
      step.path = text_of(extension.positional.front());
    }
    for (const auto& [name, argument] : extension.named) {
      if (name == names::kBindingPath) {
        step.path = text_of(argument);
      } else if (name == names::kBindingMode) {
        step.mode = text_of(argument);
      } else if (name == names::kBindingStringFormat) {
        step.string_format = text_of(argument);
      } else {
        throw MarkupError("a binding has no argument '" + name + "'", extension.position);
      }
    }
  }

  // --- Pass 2: names ---

  void collect_names(const MarkupElement& element) {
    const ElementInfo& info = info_of(element);
    if (!info.name.empty()) {
      if (!current_->names.insert(info.name).second) {
        throw MarkupError("the name '" + info.name + "' is used twice", info.name_position);
      }
      current_->plan.names.push_back({info.index, info.name, info.name_position});
    }
    for (const MarkupElement* child : info.in_document_order) {
      collect_names(*child);
    }
  }

  // --- Pass 3: values ---

  std::vector<int> chain_of(int object) const {
    std::vector<int> chain;
    for (int at = object; at >= 0; at = current_->parents[static_cast<std::size_t>(at)]) {
      chain.push_back(at);
    }
    return chain;
  }

  void emit(int target, MemberSpec member, ValueSpec value, const MarkupElement& element,
            SourcePosition position, bool early = false) {
    AssignStep step;
    step.target = target;
    step.member = std::move(member);
    step.value = std::move(value);
    step.chain = chain_of(target);
    step.namespaces = namespaces_index(element);
    step.position = position;
    step.early = early;
    if (current_->page && target == 0 && !early) {
      step.clear_first = current_->root_members.insert(member_key(step.member)).second;
    }
    current_->plan.assigns.push_back(std::move(step));
  }

  ValueSpec extension_value(const ExtensionSyntax& extension, const MarkupElement& element) {
    ValueSpec value;
    switch (kind_of(extension, element)) {
      case ExtensionKind::null:
        value.kind = ValueKind::null;
        break;
      case ExtensionKind::static_member: {
        const std::string& written = only_positional(extension);
        auto dot = written.rfind('.');
        if (dot == std::string::npos) {
          throw MarkupError("x:Static needs Type.Member", extension.position);
        }
        value.kind = ValueKind::static_member;
        value.type = resolve_type_name(std::string_view(written).substr(0, dot), *element.namespaces,
                                       extension.position);
        value.text = written.substr(dot + 1);
        break;
      }
      case ExtensionKind::type:
        value.kind = ValueKind::type;
        value.type = resolve_type_name(only_positional(extension), *element.namespaces, extension.position);
        break;
      case ExtensionKind::binding:
        value.kind = ValueKind::binding;
        value.object = extension_indices_.at(&extension);
        break;
      case ExtensionKind::typed_template:
        value.kind = ValueKind::object;
        value.object = extension_indices_.at(&extension);
        break;
      case ExtensionKind::object:
        value.kind = ValueKind::object;
        value.object = extension_indices_.at(&extension);
        visit_extension(extension, element);
        break;
    }
    return value;
  }

  ValueSpec argument_value(const ExtensionArgument& argument, const MarkupElement& element) {
    if (argument.nested) {
      return extension_value(*argument.nested, element);
    }
    ValueSpec value;
    value.text = argument.text;
    return value;
  }

  // An extension object's own values: its positional argument goes to its content property.
  void visit_extension(const ExtensionSyntax& extension, const MarkupElement& element) {
    int object = extension_indices_.at(&extension);
    for (const auto& argument : extension.positional) {
      emit(object, {MemberKind::content, {}, {}, {}}, argument_value(argument, element), element,
           extension.position);
    }
    for (const auto& [name, argument] : extension.named) {
      emit(object, {MemberKind::property, name, {}, {}}, argument_value(argument, element), element,
           extension.position);
    }
  }

  void assign_element(int target, const MemberSpec& member, const MarkupElement& value_element,
                      const MarkupElement& owner, bool only_child) {
    const ElementInfo& info = info_of(value_element);
    MemberSpec with_key = member;
    with_key.key = info.key;
    if (only_child && is_toolkit_element(value_element, names::kResourceDictionaryElement) &&
        member.kind != MemberKind::content) {
      emit(target, with_key, {ValueKind::object, {}, info.index, {}, -1}, owner, value_element.position,
           true);
    }
    visit(value_element);
    ValueSpec value;
    value.object = info.index;
    if (info.template_body != nullptr) {
      value.kind = ValueKind::template_body;
      value.unit = plan_unit(*info.template_body, false, current_->index, info.class_name);
    } else {
      value.kind = ValueKind::object;
    }
    emit(target, with_key, value, owner, value_element.position);
  }

  void visit(const MarkupElement& element) {
    const ElementInfo& info = info_of(element);
    for (const auto& attribute : info.attributes) {
      ValueSpec value;
      if (attribute.value.extension) {
        value = extension_value(*attribute.value.extension, element);
      } else {
        value.text = attribute.value.text;
      }
      emit(info.index, attribute.member, std::move(value), element, attribute.position);
    }
    for (const auto& property : info.property_elements) {
      auto values = values_of(*property.element);
      if (values.empty()) {
        ValueSpec text;
        text.text = property.element->text;
        emit(info.index, property.member, std::move(text), element, property.element->text_position);
        continue;
      }
      for (const MarkupElement* value : values) {
        assign_element(info.index, property.member, *value, element, values.size() == 1);
      }
    }
    for (const MarkupElement* child : info.content) {
      assign_element(info.index, {MemberKind::content, {}, {}, {}}, *child, element, false);
    }
    if (!element.text.empty()) {
      ValueSpec text;
      text.text = element.text;
      emit(info.index, {MemberKind::content, {}, {}, {}}, std::move(text), element, element.text_position);
    }
  }

  Plan& plan_;
  Unit* current_ = nullptr;
  std::unordered_map<const MarkupElement*, ElementInfo> infos_;
  std::unordered_map<const ExtensionSyntax*, int> extension_indices_;
  std::unordered_map<const NamespaceDeclarations*, int> namespace_indices_;
};

}  // namespace

Plan plan_markup(const MarkupDocument& document) {
  Plan plan;
  for (const auto& attribute : document.root.attributes) {
    if (attribute.namespace_uri == names::kMarkupNamespace &&
        attribute.local_name == names::kClassAttribute) {
      plan.class_name = attribute.value;
    }
  }
  Planner(plan).plan_unit(document.root, true, -1, {});
  return plan;
}

}  // namespace platform::markup
