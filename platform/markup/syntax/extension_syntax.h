#pragma once
// The curly-brace form of an attribute value: "{Binding Title, Mode=OneWay}", "{StaticResource Key}",
// "{x:Static local:Constants.Name}", nested extensions as argument values. "{}" at the start of a value
// escapes it: "{}{0:F2}" is the text "{0:F2}".

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/markup/syntax/markup_error.h"

namespace platform::markup {

struct ExtensionSyntax;

// One argument: a text, or a nested extension.
struct ExtensionArgument {
  std::string text;
  std::shared_ptr<const ExtensionSyntax> nested;
};

struct ExtensionSyntax {
  std::string type_name;  // as written: "Binding", "x:Static", "local:IconSource"
  std::vector<ExtensionArgument> positional;
  std::vector<std::pair<std::string, ExtensionArgument>> named;
  SourcePosition position;
};

// What an attribute value is: a plain text (escapes removed) or an extension.
struct AttributeValue {
  std::string text;
  std::shared_ptr<const ExtensionSyntax> extension;
};

// MarkupError at `position` for a value that starts an extension but does not finish one.
AttributeValue parse_attribute_value(std::string_view value, SourcePosition position);

}  // namespace platform::markup
