/*
 * Turns one parsed element into an ElementInfo. read_element runs the steps in a fixed order:
 * directives, type, attributes, children. The directives come first because they yield the type
 * arguments for the type and the property name that a setter's attributes and children carry. The
 * result keeps pointers to child elements, so the parsed tree must outlive it. Input that breaks a
 * rule ends in a MarkupError with a source position.
 */
#include "platform/markup/syntax/detail/element_reading.h"

#include "platform/markup/syntax/detail/type_names.h"
#include "platform/markup/syntax/markup_format.h"
#include "platform/markup/syntax/markup_limits.h"

namespace platform::markup::detail {
namespace {

// What a style's setter says about the property it sets; a setter names its property once, and its
// value (an attribute or a property element) is converted for that property.
struct SetterContext {
  const TypeRef* style_target = nullptr;  // null: the element is no setter
  std::string property;
};

// An attribute written with a prefix has a namespace and does not match, so only the bare spelling
// counts.
bool has_local_name(const MarkupAttribute& attribute, std::string_view name) {
  return attribute.namespace_uri.empty() && attribute.local_name == name;
}

// The directives (x:Name, x:Key, x:Class, x:TypeArguments) and a setter's Property.
std::string read_directives(const MarkupElement& element, SetterContext& setter, ElementInfo& info) {
  std::string type_arguments;
  for (const auto& attribute : element.attributes) {
    // Directives are told by namespace, so the document may bind any prefix to it; the "x:" in the
    // error text is only the customary spelling.
    if (attribute.namespace_uri == format::kMarkupNamespace) {
      if (attribute.local_name == format::kNameAttribute) {
        info.name = attribute.value;
        info.name_position = attribute.position;
      } else if (attribute.local_name == format::kKeyAttribute) {
        info.key = attribute.value;
      } else if (attribute.local_name == format::kClassAttribute) {
        info.class_name = attribute.value;
      } else if (attribute.local_name == format::kTypeArgumentsAttribute) {
        type_arguments = attribute.value;
      } else {
        throw MarkupError("unknown markup directive 'x:" + excerpt(attribute.local_name) + "'",
                          attribute.position);
      }
    } else if (setter.style_target != nullptr &&
               has_local_name(attribute, format::kSetterPropertyAttribute)) {
      // Collected in this early pass because attributes come in any order: with Value written
      // before Property, attribute_member still needs the property name for the value.
      setter.property = attribute.value;
    }
  }
  // An empty Property="" is refused just like a missing one, so later steps can rely on a name
  // being there.
  if (setter.style_target != nullptr && setter.property.empty()) {
    throw MarkupError("a setter names no property", element.position);
  }
  return type_arguments;
}

// The element's type; with type arguments, every combination of the arguments' candidates ("<A,B>").
TypeRef element_type(const MarkupElement& element, std::string_view type_arguments) {
  auto space = classify_namespace(element.namespace_uri, element.position);
  if (type_arguments.empty()) {
    return type_in(space, element.local_name, {}, element.qualified_name(), element.position);
  }
  // Starts with one empty combination so that the first argument has something to extend. With
  // candidates {P, Q} for the first argument and {R} for the second, the list goes from {""} to
  // {"P", "Q"} to {"P,R", "Q,R"}.
  std::vector<std::string> combos{""};
  int count = 0;
  for (std::string_view rest = type_arguments;;) {
    // Checked before the argument is resolved, which also bounds how often the candidate lists
    // multiply.
    if (++count > kMostTypeArguments) {
      throw MarkupError("a type takes at most " + std::to_string(kMostTypeArguments) + " type arguments",
                        element.position);
    }
    // Without a further comma, substr takes the whole rest and the loop ends below. Blanks are not
    // trimmed here: "A, B" passes " B" on to resolve_type_name.
    auto comma = rest.find(',');
    auto argument = resolve_type_name(rest.substr(0, comma), *element.namespaces, element.position);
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
  // `written` stays the name as the document has it, without type arguments. Candidates follow the
  // order of the combinations, with the first argument's choices varying slowest.
  TypeRef ref;
  ref.written = element.qualified_name();
  for (const auto& combo : combos) {
    auto one = type_in(space, element.local_name, "<" + combo + ">", ref.written, element.position);
    ref.candidates.insert(ref.candidates.end(), one.candidates.begin(), one.candidates.end());
  }
  return ref;
}

// "Owner.Name" on `element`: the element's own property when Owner is the element's own type name in
// its namespace, else an attached property of Owner.
MemberRef dotted_member(std::string_view local, std::string_view owner_namespace,
                        const MarkupElement& element, SourcePosition position) {
  // Both callers pass a name that contains a dot. The last one splits it: "A.B.C" gives owner
  // "A.B" and name "C".
  auto dot = local.rfind('.');
  std::string_view owner = local.substr(0, dot);
  MemberRef member;
  member.name = std::string(local.substr(dot + 1));
  // Catches ".Name" and "Owner.", where one side of the dot is empty.
  if (owner.empty() || member.name.empty()) {
    throw MarkupError("'" + excerpt(local) + "' names no property", position);
  }
  // Name and namespace must both match. In one namespace, Grid.Row on a Grid is its own property
  // and gets no owner, while Grid.Row on a Button is an attached property owned by Grid.
  if (owner == element.local_name && owner_namespace == element.namespace_uri) {
    member.kind = MemberKind::Property;
    return member;
  }
  member.kind = MemberKind::Attached;
  auto space = classify_namespace(owner_namespace, position);
  member.owner = type_in(space, owner, {}, std::string(owner), position);
  return member;
}

MemberRef attribute_member(const MarkupAttribute& attribute, const MarkupElement& element,
                           const SetterContext& setter) {
  // The setter's own attributes are caught before the general cases. Both members carry the
  // property named by the setter and a copy of the style's target type, so the value can be
  // converted for that property.
  if (setter.style_target != nullptr && has_local_name(attribute, format::kSetterPropertyAttribute)) {
    return {MemberKind::SetterProperty, setter.property, *setter.style_target, {}};
  }
  if (setter.style_target != nullptr && has_local_name(attribute, format::kSetterValueAttribute)) {
    return {MemberKind::SetterValue, setter.property, *setter.style_target, {}};
  }
  if (attribute.local_name.find('.') != std::string::npos) {
    // In XML an attribute without a prefix has no namespace, even under a default one. The owner
    // type is therefore looked up in the default namespace in force at the element.
    std::string_view owner_namespace = attribute.namespace_uri.empty()
                                           ? namespace_of_prefix("", *element.namespaces, attribute.position)
                                           : std::string_view(attribute.namespace_uri);
    return dotted_member(attribute.local_name, owner_namespace, element, attribute.position);
  }
  // read_attributes has already skipped directives and design attributes, so a prefixed name that
  // arrives here without a dot has no meaning.
  if (!attribute.namespace_uri.empty()) {
    throw MarkupError(
        "the attribute '" + excerpt(attribute.prefix + ":" + attribute.local_name) + "' names no property",
        attribute.position);
  }
  return {MemberKind::Property, attribute.local_name, {}, {}};
}

void read_attributes(const MarkupElement& element, const SetterContext& setter, ElementInfo& info) {
  const bool style = is_toolkit_element(element, format::kStyleElement);
  for (const auto& attribute : element.attributes) {
    if (attribute.namespace_uri == format::kMarkupNamespace ||
        attribute.namespace_uri == format::kDesignNamespace) {
      continue;
    }
    AttributeInfo entry{attribute_member(attribute, element, setter),
                        parse_attribute_value(attribute.value, attribute.position), attribute.position};
    const bool plain_property = entry.member.kind == MemberKind::Property && !entry.value.extension;
    // Plain texts are listed twice: as possible construction arguments here and as ordinary
    // attributes below. Extension values, attached properties and a setter's Property and Value
    // are left out of the first list.
    if (plain_property) {
      info.construction_arguments.push_back({entry.member.name, entry.value.text, attribute.position});
    }
    // Only a plain text fills style_target; an extension in its place leaves it empty and leads to
    // the error below.
    if (style && plain_property && entry.member.name == format::kStyleTargetTypeAttribute) {
      info.style_target = resolve_type_name(entry.value.text, *element.namespaces, attribute.position);
    }
    // Moved last, because the steps above still read the entry's name and text.
    info.attributes.push_back(std::move(entry));
  }
  if (style && !info.style_target) {
    throw MarkupError("a style needs a TargetType", element.position);
  }
}

// Sorts the children twice. The first loop separates content from property elements; the second
// builds the document order and must wait until the template body is known, as that body is left
// out of it.
void read_children(const MarkupElement& element, const SetterContext& setter, ElementInfo& info) {
  const std::string setter_value =
      std::string(format::kSetterElement) + "." + std::string(format::kSetterValueAttribute);
  for (const auto& child : element.children) {
    if (is_design(child)) {
      continue;
    }
    if (child.local_name.find('.') == std::string::npos) {
      // Stores the address of the tree's own child, not of a copy; the second loop compares such
      // addresses to recognise the template body.
      info.content.push_back(&child);
    } else if (setter.style_target != nullptr && child.namespace_uri == element.namespace_uri &&
               child.local_name == setter_value) {
      // Tested before dotted_member, which would take the owner for the setter's own type and make
      // this an ordinary property, losing the target type and property name.
      info.property_elements.push_back(
          {&child, {MemberKind::SetterValue, setter.property, *setter.style_target, {}}});
    } else {
      info.property_elements.push_back(
          {&child, dotted_member(child.local_name, child.namespace_uri, element, child.position)});
    }
  }
  // The single child becomes the template body and leaves the content, so it is not treated as a
  // value of the template. An empty template is accepted and keeps a null body.
  if (is_toolkit_element(element, format::kDataTemplateElement) && !info.content.empty()) {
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
      // A property element is replaced by its values. For a Grid holding Grid.Rows with A and B,
      // followed by C, the order is A, B, C.
      auto values = values_of(child);
      info.in_document_order.insert(info.in_document_order.end(), values.begin(), values.end());
    }
  }
}

}  // namespace

bool is_toolkit_element(const MarkupElement& element, std::string_view local_name) {
  return element.namespace_uri == format::kToolkitNamespace && element.local_name == local_name;
}

bool is_design(const MarkupElement& element) {
  return element.namespace_uri == format::kDesignNamespace;
}

std::vector<const MarkupElement*> values_of(const MarkupElement& property_element) {
  std::vector<const MarkupElement*> out;
  for (const auto& child : property_element.children) {
    if (!is_design(child)) {
      out.push_back(&child);
    }
  }
  return out;
}

ElementInfo read_element(const MarkupElement& element, const ElementInfo* parent) {
  ElementInfo info;
  SetterContext setter;
  // A setter is special only directly under an element with a style target. As the root, or under
  // another parent, it is read like an ordinary element.
  if (parent != nullptr && parent->style_target && is_toolkit_element(element, format::kSetterElement)) {
    // Points into the parent's info, which must stay in place during this call; the members made
    // from it hold copies.
    setter.style_target = &*parent->style_target;
  }
  std::string type_arguments = read_directives(element, setter, info);
  info.type = element_type(element, type_arguments);
  read_attributes(element, setter, info);
  read_children(element, setter, info);
  return info;
}

}  // namespace platform::markup::detail
