#pragma once
// Turning the texts of markup into typed values: numbers, flags, enumeration names, type names, named
// font sizes and every value type with a toolkit text converter (colours, thicknesses, layout options,
// grid lengths, text alignments, font attributes, image sources).

#include <memory>
#include <string>
#include <string_view>

#include "platform/markup/syntax/markup_document.h"
#include "platform/rtti/rtti.h"

namespace platform::markup {

// Where a text stands: the element type and member it is for, and the namespaces that type names in it
// are resolved with.
struct TextContext {
  const rtti::Type* element_type = nullptr;
  std::string_view member_name;
  NamespaceScopePtr namespaces;
  SourcePosition position;
};

// The text as a value of `target`; MarkupError naming the text, the type and the position when it does
// not convert. A double-valued member named "FontSize" also takes a named size ("Medium"), converted
// for the element type.
rtti::Value convert_text(std::string_view text, const rtti::Type& target, const TextContext& context);

// Whether a value can be handed to many objects: none, plain values and boxed value types. Objects may
// change after they are set, so every build converts their texts again.
bool is_shareable(const rtti::Value& value);

// A text converted once when the result is shareable, else converted again for each build. Only a
// text converted again keeps what converting it needs. A default one gives none.
class TextValue {
 public:
  TextValue() = default;
  TextValue(std::string_view text, const rtti::Type& target, const TextContext& context);
  // A value known already (a type, a constant), handed out as it is.
  explicit TextValue(rtti::Value constant) : shared_(std::move(constant)) {}
  rtti::Value get() const;

 private:
  struct PerBuild {
    std::string text;
    const rtti::Type* target = nullptr;
    const rtti::Type* element_type = nullptr;
    std::string member_name;
    NamespaceScopePtr namespaces;
    SourcePosition position;
  };

  rtti::Value shared_;
  std::shared_ptr<const PerBuild> per_build_;
};

}  // namespace platform::markup
