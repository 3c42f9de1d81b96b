#pragma once
// The fixed names of the page markup format (platform/markup/FORMAT.md). The live link's markup
// rewriter filters by the same namespace and attribute texts.

#include <array>
#include <string_view>
#include <utility>

namespace platform::markup::format {

// Elements of the toolkit: declared as the default namespace, xmlns="urn:varrowick:ui".
inline constexpr std::string_view kToolkitNamespace = "urn:varrowick:ui";
// The type namespaces the toolkit namespace stands for, tried in this order.
inline constexpr std::array<std::string_view, 2> kToolkitTypeNamespaces = {"Platform.Ui",
                                                                           "Platform.Ui.Markup"};

// The markup's own namespace, declared with the prefix x (xmlns:x="urn:varrowick:markup").
inline constexpr std::string_view kMarkupNamespace = "urn:varrowick:markup";
inline constexpr std::string_view kMarkupPrefix = "x";

// Attributes and elements that only design tools read; the loader and the compiler skip them.
inline constexpr std::string_view kDesignNamespace = "urn:varrowick:design";

// A namespace of the program's own types: "using:Varrowick.Core" or "using:Varrowick.Core;module=Name".
inline constexpr std::string_view kUsingScheme = "using:";
inline constexpr std::string_view kModuleOption = ";module=";

// Directives: attributes in the markup namespace.
inline constexpr std::string_view kClassAttribute = "Class";
inline constexpr std::string_view kNameAttribute = "Name";
inline constexpr std::string_view kKeyAttribute = "Key";
inline constexpr std::string_view kTypeArgumentsAttribute = "TypeArguments";

// Built-in values and types of the markup namespace.
inline constexpr std::string_view kNullExtension = "Null";
inline constexpr std::string_view kStaticExtension = "Static";
inline constexpr std::string_view kTypeExtension = "Type";
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kBuiltInTypes = {{
    {"String", "Platform.String"},
    {"Boolean", "Platform.Boolean"},
    {"Int32", "Platform.Int32"},
    {"Int64", "Platform.Int64"},
    {"Double", "Platform.Double"},
    {"Object", "Platform.Object"},
}};

// Toolkit elements and extensions that the format gives a meaning of its own.
inline constexpr std::string_view kBindingExtension = "Binding";
inline constexpr std::string_view kDataTemplateElement = "DataTemplate";
inline constexpr std::string_view kStyleElement = "Style";
inline constexpr std::string_view kResourceDictionaryElement = "ResourceDictionary";
inline constexpr std::string_view kSetterElement = "Setter";
inline constexpr std::string_view kStyleTargetTypeAttribute = "TargetType";
inline constexpr std::string_view kSetterPropertyAttribute = "Property";
inline constexpr std::string_view kSetterValueAttribute = "Value";
// A markup-extension class may be named without this suffix ({StaticResource Key}).
inline constexpr std::string_view kExtensionSuffix = "Extension";

// The named arguments of {Binding ...}; its first positional argument is the path.
inline constexpr std::string_view kBindingPath = "Path";
inline constexpr std::string_view kBindingMode = "Mode";
inline constexpr std::string_view kBindingStringFormat = "StringFormat";

}  // namespace platform::markup::format
