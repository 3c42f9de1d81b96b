// The markup layer's operations that other code calls by name: loading markup into an object and the
// generic find-element-by-name.

#include "platform/markup/markup_loader.h"
#include "platform/markup/markup_module.h"
#include "platform/markup/named_elements.h"
#include "platform/ui/elements/element.h"

namespace platform::markup {
namespace {

// LoadFromMarkup<T>(target, text): loads the markup into the target (a T) and gives the target back.
class MarkupExtensions final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(MarkupExtensions)
};

// FindByName<T>(element, name): the element of that name in the scope in force, when it is a T.
class NameScopeExtensions final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(NameScopeExtensions)
};

void expect_arguments(rtti::Arguments arguments, const char* method) {
  if (arguments.size() != 2) {
    throw InvalidOperationError(std::string(method) + " takes two arguments");
  }
}

}  // namespace

PLATFORM_MARKUP_REGISTER(MarkupExtensions) {
  type.generic_method(
      "LoadFromMarkup", {&rtti::type_of<rtti::Object>(), &rtti::type_of<std::string>()}, true,
      [](const rtti::Type& wanted, const rtti::Value&, rtti::Arguments arguments) -> rtti::Value {
        expect_arguments(arguments, "LoadFromMarkup");
        auto target = arguments[0].object();
        if (!target) {
          throw ArgumentNullError("target");
        }
        if (!wanted.is_assignable_from(target->runtime_type())) {
          rtti::throw_invalid_cast(arguments[0], wanted);
        }
        MarkupLoader::load(*target, arguments[1].as<std::string>());
        return arguments[0];
      });
}

PLATFORM_MARKUP_REGISTER(NameScopeExtensions) {
  type.generic_method(
      "FindByName", {&rtti::type_of<ui::Element>(), &rtti::type_of<std::string>()}, true,
      [](const rtti::Type& wanted, const rtti::Value&, rtti::Arguments arguments) -> rtti::Value {
        expect_arguments(arguments, "FindByName");
        auto element = arguments[0].as<std::shared_ptr<ui::Element>>();
        if (!element) {
          throw ArgumentNullError("element");
        }
        return find_named(*element, arguments[1].as<std::string>(), wanted);
      });
}

}  // namespace platform::markup
