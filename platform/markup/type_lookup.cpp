#include "platform/markup/type_lookup.h"

#include "platform/markup/markup_extension.h"
#include "platform/ui/binding/binding.h"
#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/elements/style.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/ui/shell/shell.h"
#include "platform/ui/values/on_platform.h"
#include "platform/ui/views/cells.h"

namespace platform::markup {

const rtti::Type* try_find_type(const TypeRef& type) {
  auto& registry = rtti::Registry::instance();
  for (const auto& candidate : type.candidates) {
    const rtti::Type* found = candidate.find(',') != std::string::npos ? registry.resolve_qualified(candidate)
                                                                       : registry.find_type(candidate);
    if (found != nullptr) {
      return found;
    }
  }
  return nullptr;
}

const rtti::Type& find_type(const TypeRef& type, SourcePosition position) {
  if (const rtti::Type* found = try_find_type(type)) {
    return *found;
  }
  std::string tried;
  for (const auto& candidate : type.candidates) {
    tried += (tried.empty() ? "" : ", ") + candidate;
  }
  throw MarkupError("unknown type '" + type.written + "' (looked for " + tried + ")", position);
}

bool markup_can_create(const rtti::Type& type) {
  for (const rtti::Type* root : {&rtti::type_of<ui::Application>(), &rtti::type_of<ui::MasterDetailPage>(),
                                 &rtti::type_of<ui::Shell>()}) {
    if (root->is_assignable_from(type)) {
      return false;
    }
  }
  for (const rtti::Type* kind : {&rtti::type_of<ui::BindableObject>(), &rtti::type_of<ui::Style>(),
                                 &rtti::type_of<ui::Setter>(), &rtti::type_of<ui::ResourceDictionary>(),
                                 &rtti::type_of<ui::DataTemplate>(), &rtti::type_of<ui::OnPlatformBase>(),
                                 &rtti::type_of<ui::BindingBase>(), &rtti::type_of<IMarkupExtension>()}) {
    if (kind->is_assignable_from(type)) {
      return true;
    }
  }
  return false;
}

}  // namespace platform::markup
