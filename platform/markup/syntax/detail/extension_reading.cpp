/*
 * Classifies a markup extension by namespace and name and turns it into its part of the plan.
 * extension_kind makes the choice for both public readers. extension_creation handles the kinds
 * that create an object and answers none for the rest, which constant_extension_value turns into a
 * value. Each kind thus belongs to exactly one of the two, and a caller can try creation first and
 * fall back on the constant.
 */
#include "platform/markup/syntax/detail/extension_reading.h"

#include "platform/markup/syntax/detail/type_names.h"
#include "platform/markup/syntax/markup_format.h"

namespace platform::markup::detail {
namespace {

const std::string& only_positional(const ExtensionSyntax& extension) {
  // The size is tested first, so front() is not reached on an empty list. Nested extensions and
  // named arguments are refused too.
  if (extension.positional.size() != 1 || extension.positional.front().nested || !extension.named.empty()) {
    throw MarkupError("'" + extension.type_name + "' takes one name", extension.position);
  }
  return extension.positional.front().text;
}

// An extension class may be named with or without its "Extension" suffix; the suffixed name is tried first.
TypeRef extension_type(const ExtensionSyntax& extension, const NamespaceScope& namespaces) {
  auto [prefix, local] = split_prefix(extension.type_name);
  auto space =
      classify_namespace(namespace_of_prefix(prefix, namespaces, extension.position), extension.position);
  TypeRef with_suffix = type_in(space, std::string(local) + std::string(format::kExtensionSuffix), {},
                                extension.type_name, extension.position);
  TypeRef plain = type_in(space, local, {}, extension.type_name, extension.position);
  // Appending keeps the order of preference: for {Foo} the candidates of FooExtension come before
  // those of Foo. Both carry the name as written.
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
  // Named arguments are read after the positional one, so in {Binding A, Path=B} the path ends as
  // B. Among repeated names the last wins.
  for (const auto& [name, argument] : extension.named) {
    if (name == format::kBindingPath) {
      step.path = text_of(argument);
    } else if (name == format::kBindingMode) {
      step.mode = text_of(argument);
    } else if (name == format::kBindingStringFormat) {
      step.string_format = text_of(argument);
    } else {
      throw MarkupError("a binding has no argument '" + name + "'", extension.position);
    }
  }
}

}  // namespace

ExtensionKind extension_kind(const ExtensionSyntax& extension, const NamespaceScope& namespaces) {
  auto [prefix, local] = split_prefix(extension.type_name);
  auto space = namespace_of_prefix(prefix, namespaces, extension.position);
  // The markup namespace is closed: a name other than these three is an error. In other namespaces
  // an unlisted name becomes an Object, and whether its type exists is not checked here.
  if (space == format::kMarkupNamespace) {
    if (local == format::kNullExtension) {
      return ExtensionKind::Null;
    }
    if (local == format::kStaticExtension) {
      return ExtensionKind::StaticMember;
    }
    if (local == format::kTypeExtension) {
      return ExtensionKind::Type;
    }
    throw MarkupError("unknown markup extension '" + extension.type_name + "'", extension.position);
  }
  if (space == format::kToolkitNamespace && local == format::kBindingExtension) {
    return ExtensionKind::Binding;
  }
  if (space == format::kToolkitNamespace && local == format::kDataTemplateElement) {
    return ExtensionKind::TypedTemplate;
  }
  return ExtensionKind::Object;
}

std::optional<CreateStep> extension_creation(const ExtensionSyntax& extension,
                                             const NamespaceScope& namespaces) {
  CreateStep step;
  step.position = extension.position;
  switch (extension_kind(extension, namespaces)) {
    case ExtensionKind::Null:
    case ExtensionKind::StaticMember:
    case ExtensionKind::Type:
      // No object is needed for these kinds; the empty result is an answer, not a failure.
      return std::nullopt;
    case ExtensionKind::Binding:
      step.kind = CreateKind::Binding;
      read_binding(extension, step);
      return step;
    case ExtensionKind::TypedTemplate:
      step.kind = CreateKind::TypedTemplate;
      step.type = resolve_type_name(only_positional(extension), namespaces, extension.position);
      return step;
    case ExtensionKind::Object:
      break;
  }
  // Only the number of positional arguments is checked here; the argument itself is not put into
  // the step.
  if (extension.positional.size() > 1) {
    throw MarkupError("'" + extension.type_name + "' takes one positional argument", extension.position);
  }
  step.kind = CreateKind::Instance;
  step.type = extension_type(extension, namespaces);
  for (const auto& [name, argument] : extension.named) {
    // Only texts can serve as construction arguments. A nested extension is skipped, not refused,
    // since it has to be evaluated first.
    if (!argument.nested) {
      step.arguments.push_back({name, argument.text, extension.position});
    }
  }
  return step;
}

ValueRef constant_extension_value(const ExtensionSyntax& extension, const NamespaceScope& namespaces) {
  ValueRef value;
  switch (extension_kind(extension, namespaces)) {
    case ExtensionKind::Null:
      value.kind = ValueKind::Null;
      return value;
    case ExtensionKind::StaticMember: {
      const std::string& written = only_positional(extension);
      // The last dot separates the member: "p:Type.Member" gives the type "p:Type", prefix
      // included, and the text "Member".
      auto dot = written.rfind('.');
      if (dot == std::string::npos) {
        throw MarkupError("x:Static needs Type.Member", extension.position);
      }
      value.kind = ValueKind::StaticMember;
      value.type =
          resolve_type_name(std::string_view(written).substr(0, dot), namespaces, extension.position);
      value.text = written.substr(dot + 1);
      return value;
    }
    case ExtensionKind::Type:
      value.kind = ValueKind::Type;
      value.type = resolve_type_name(only_positional(extension), namespaces, extension.position);
      return value;
    // Reached for bindings, typed templates and object extensions, for which the caller should
    // have used extension_creation.
    default:
      throw MarkupError("'" + extension.type_name + "' makes an object", extension.position);
  }
}

}  // namespace platform::markup::detail
