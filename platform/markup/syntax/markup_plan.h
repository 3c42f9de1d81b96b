#pragma once
// The construction plan of a markup document: the steps that build its object tree, in the order in
// which they run, with every name still a text. The run-time loader resolves and runs the steps one by
// one; the markup compiler writes one statement per step. Both take the order from here, so both build
// the same tree the same way:
//
//   1. create every object (pre-order; the page's root is the page itself and is not created);
//   2. register the names in the unit's name scope (and, for a page, store them in its fields);
//   3. assign values depth first: an object's attributes, then its property elements, then its content,
//      each value complete before it is assigned; the root's content comes last.
//
// A data template's content is a unit of its own, built once per cell.

#include <string>
#include <vector>

#include "platform/markup/syntax/markup_document.h"

namespace platform::markup {

// A type that markup names, before the run-time look-up: the full names it may have, tried in order
// ("Name.Space.Type" or "Name.Space.Type, Module").
struct TypeRef {
  std::string written;  // as the markup writes it: "StackLayout", "local:TextBox"
  std::vector<std::string> candidates;
};

enum class CreateKind {
  Instance,       // an element or markup-extension object (or, for a value type, its converted text)
  Binding,        // a binding description
  TypedTemplate,  // {DataTemplate Type}: a template that makes objects of a type
};

// An attribute that may name a construction argument (a read-only property that a one-parameter
// constructor takes).
struct ConstructionArgument {
  std::string name;
  std::string text;
  SourcePosition position;
};

struct CreateStep {
  int object = 0;
  CreateKind kind = CreateKind::Instance;
  TypeRef type;
  std::vector<ConstructionArgument> arguments;
  std::string text;  // the element's text content: the value of a value-type element
  std::string path;  // binding
  std::string mode;
  std::string string_format;
  int namespaces = 0;
  SourcePosition position;
};

struct NameStep {
  int object = 0;
  std::string name;
  SourcePosition position;
};

enum class MemberKind {
  Property,        // a property of the target's own type
  Attached,        // a property declared by `owner`, set on the target
  Content,         // the target's content property, or an entry of a resource dictionary
  SetterProperty,  // a style setter's property, named by `name` on the style's target type `owner`
  SetterValue,     // a style setter's value, converted for that property
};

// A member that markup gives a value, before the run-time look-up.
struct MemberRef {
  MemberKind kind = MemberKind::Property;
  std::string name;
  TypeRef owner;
  std::string key;  // the value's x:Key
};

enum class ValueKind {
  Text,          // converted for the member
  Object,        // an object created in step 1 (a markup extension gives its provided value)
  Binding,       // a binding description created in step 1
  Null,          // {x:Null}
  StaticMember,  // {x:Static Type.Member}: `type` and the member's name in `text`
  Type,          // {x:Type Type}, or a type-valued attribute
  TemplateBody,  // a data template (object) whose content is unit `unit`
};

// A value that markup gives a member, before it is made.
struct ValueRef {
  ValueKind kind = ValueKind::Text;
  std::string text;
  int object = -1;
  TypeRef type;
  int unit = -1;
};

struct AssignStep {
  int target = 0;
  MemberRef member;
  ValueRef value;
  int namespaces = 0;
  SourcePosition position;
  // A resource dictionary assigned to its property before its entries are added (and again after).
  bool early = false;
  // The first value the markup gives this member of the page's root: a collection is emptied first,
  // so loading markup into a page that has a tree already rebuilds it.
  bool clear_first = false;
};

struct PlanUnit {
  // Each object's markup parent (-1 for the unit's root). The target of a step and its ancestors up to
  // the root, innermost first, are the objects whose resources a static-resource reference looks in.
  std::vector<int> parents;
  TypeRef root_type;
  SourcePosition root_position;
  std::string template_class;  // a cell unit: the data template's x:Class
  int parent_unit = -1;
  std::vector<CreateStep> creations;  // the page unit has none for its root
  std::vector<NameStep> names;
  std::vector<AssignStep> assigns;
};

// One link of a namespace scope: the declarations of one element, in front of the scope around it.
struct ScopeLink {
  int parent = -1;  // an earlier link of the plan, or none
  NamespaceDeclarations declarations;
};

struct Plan {
  std::vector<PlanUnit> units;  // units[0] is the page; the others are data-template contents
  // The namespace scopes of the steps: a step's `namespaces` is the innermost link of its scope.
  std::vector<ScopeLink> namespaces;
  std::string class_name;  // the root's x:Class
};

// MarkupError for markup that names no known namespace, uses an unknown directive, or breaks the
// format's rules.
Plan plan_markup(const MarkupDocument& document);

// The candidate full names of a qualified type name ("local:TextBox", "Label") under `namespaces`.
TypeRef resolve_type_name(std::string_view qualified, const NamespaceScope& namespaces,
                          SourcePosition position);

}  // namespace platform::markup
