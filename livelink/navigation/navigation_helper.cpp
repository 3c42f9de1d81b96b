// Reloading the application, a page in place or a shell, loading markup into an element, and the alert.

#include "livelink/navigation/navigation_helper.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "livelink/navigation/navigation_names.h"
#include "livelink/reflection/assembly_type_map.h"
#include "livelink/reflection/reflection_extensions.h"
#include "livelink/start/link_log.h"
#include "platform/errors/errors.h"
#include "platform/log/log.h"
#include "platform/markup/object_ref.h"
#include "platform/tasks/detached.h"
#include "platform/tasks/task.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/ui/pages/navigation_page.h"

namespace varrowick::livelink {

namespace names = navigation_names;
namespace ui = platform::ui;
using platform::rtti::Value;

namespace {

ui::Application* current_application() {
  return ui::Application::current();
}

// Compares object identity, not type, so another instance of the same application class does not
// count.
bool is_application(const Value& target) {
  auto* application = current_application();
  return application != nullptr && target.object().get() == application;
}

// The simple name of a failure's type ("InvalidCastError" for platform::InvalidCastError).
std::string simple_type_name(const std::exception_ptr& failure) {
  try {
    // The failure has to be rethrown because the run-time reports the current exception's type
    // only inside a handler.
    std::rethrow_exception(failure);
  } catch (...) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) {
      return {};
    }
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter; when
    // demangling fails, the mangled name is used instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type->name();
    // In "platform::InvalidCastError" the last "::" is at index 8, so 10 characters are erased.
    if (auto colon = name.rfind("::"); colon != std::string::npos) {
      name.erase(0, colon + 2);
    }
    return name;
  }
}

// The page a main page shows for the user to work in: a navigation page's top page, a master-detail
// page's detail followed the same way; none for a shell (which is replaced, never rebuilt).
Value page_in_front(const std::shared_ptr<ui::Page>& main_page) {
  // At most one detail and then one navigation page are unwrapped, in that order. A null page
  // passes through both casts and comes back as null.
  std::shared_ptr<ui::Page> page = main_page;
  if (auto master_detail = std::dynamic_pointer_cast<ui::MasterDetailPage>(page)) {
    page = master_detail->detail();
  }
  if (auto navigation = std::dynamic_pointer_cast<ui::NavigationPage>(page)) {
    page = navigation->current_page();
  }
  return page;
}

}  // namespace

bool NavigationHelper::Reload(const Value& target, const Markup& markup, const ReloadPreparation& prepare) {
  const Type* type = target.type();
  platform::log::write(platform::log::Level::Debug, std::string(names::kReloadDiagnostic) +
                                                        (type != nullptr ? type->full_name() : "none"));
  try {
    // The application is tested first because it is never rebuilt: its markup is loaded into the
    // existing object, and the pages follow from there.
    if (is_application(target)) {
      reload_application(target, markup, prepare);
      return true;
    }
    if (type == nullptr) {
      // Thrown inside the try, so a target without a type ends in the last handler as an alert and
      // false, not as an exception to the caller.
      throw platform::ArgumentNullError("target");
    }
    // Collected once, so that the notifications before and after the rebuild work on the same
    // list.
    std::vector<const platform::rtti::FieldInfo*> fields;
    for (const auto* field : ReflectionExtensions::GetAllFields(*type)) {
      fields.push_back(field);
    }
    NotifyBeforeRebuild(target, fields);
    switch (rebuild_in_place(target, markup, prepare)) {
      case Rebuild::Done:
        // The page is complete by now; its bindings are evaluated again before the hooks run, so
        // the hooks come last.
        NotifyAfterRebuild(target, fields);
        RefreshBindingContext(target);
        RunReloadHooks(target);
        return true;
      case Rebuild::NotPossible:
        // Reached when the type has no parameterless constructor or the rebuild ended in the
        // silent failure kind. The markup then goes into the existing page, and the answer is
        // false even when that load succeeds.
        load_with_preparation(target, markup, prepare);
        return false;
      case Rebuild::Failed:
        // The alert has been shown and the registrations taken back by rebuild_in_place, so
        // nothing is repeated here.
        return false;
    }
    return false;
  } catch (const platform::tasks::TaskCanceledError&) {
    // A cancellation gives no alert and leaves the markup registrations in place.
    return false;
  } catch (const platform::TargetInvocationError&) {
    take_back_registrations();
    // The invocation wrapper says little by itself, so its cause is shown when it has one.
    auto inner = platform::inner_failure(std::current_exception());
    ShowError(target, inner ? inner : std::current_exception());
    return false;
  } catch (...) {
    take_back_registrations();
    ShowError(target, std::current_exception());
    return false;
  }
}

void NavigationHelper::reload_application(const Value& application, const Markup& markup,
                                          const ReloadPreparation& prepare) {
  // The application's markup goes in first, so that the shell or page built afterwards finds the
  // new resources. A failure here leaves the pages untouched and reaches the handlers in Reload.
  load_with_preparation(application, markup, prepare);
  auto main_page = current_application()->main_page();
  if (!main_page) {
    return;
  }
  if (ReflectionExtensions::IsOfTypeName(Value(main_page), names::kShellType)) {
    ReloadShell(Value(main_page));
    return;
  }
  if (Value front = page_in_front(main_page)) {
    // No markup is passed, since the text belonged to the application; the page's fresh instance
    // gets its own from the providers. The nested call shows its own failures, and its answer does
    // not change the true that the outer Reload gives.
    Reload(front, std::nullopt);
  }
}

void NavigationHelper::load_with_preparation(const Value& target, const Markup& markup,
                                             const ReloadPreparation& prepare) {
  // Without markup the preparation is skipped as well, so the old tree is not cleared with nothing
  // to replace it.
  if (!markup) {
    return;
  }
  ChangeLog changes;
  try {
    if (prepare) {
      prepare(changes);
    }
    LoadMarkupInto(target, *markup);
  } catch (...) {
    // Whatever the preparation recorded is put back before the failure travels on, so callers
    // handle the error with the old state restored.
    changes.undo();
    throw;
  }
}

bool NavigationHelper::RebuildPage(const Value& page, const Markup& markup,
                                   const ReloadPreparation& prepare) {
  // Both other outcomes become false. Unlike Reload, this sends no notifications and runs no
  // hooks.
  return rebuild_in_place(page, markup, prepare) == Rebuild::Done;
}

NavigationHelper::Rebuild NavigationHelper::rebuild_in_place(const Value& page, const Markup& markup,
                                                             const ReloadPreparation& prepare) {
  // The page must have a type; Reload checks this before it calls.
  const Type& type = *page.type();
  const auto* constructor = ReflectionExtensions::GetConstructorExact(type, {});
  if (constructor == nullptr) {
    return Rebuild::NotPossible;
  }
  try {
    // The fresh instance is built whole, from the markup the providers now give, before anything on
    // screen changes: a page whose new markup cannot be built stays as it is.
    Value fresh = constructor->invoke({});
    auto fresh_element = fresh.as<std::shared_ptr<ui::Element>>();
    auto existing_element = page.as<std::shared_ptr<ui::Element>>();
    if (!fresh_element || !existing_element) {
      // This failure is caught below, where its simple name matches the silent kind. The result is
      // therefore NotPossible, and Reload falls back to loading the markup into the page.
      throw platform::InvalidCastError("a rebuilt page must be an element");
    }
    // The parent is lent to the fresh instance only for the transfer and is cleared once
    // everything has been copied.
    fresh_element->set_parent(existing_element->parent());
    if (markup) {
      // The preparation runs in here, after the fresh instance exists, so a constructor that
      // throws leaves the old tree uncleared.
      load_with_preparation(page, markup, prepare);
    }
    // What the fresh instance's tree refers to as its page is the page kept from now on: its handlers
    // and cell templates run on the page on screen.
    platform::markup::forward_references(*fresh_element, *existing_element);
    CopyFields(page, type, fresh);
    CopyContent(page, fresh);
    CopyResources(page, fresh);
    CopyToolbarItems(page, fresh);
    // From here the direction turns: the kept page's binding context and bindable values go to the
    // fresh instance, after its own content has been moved out.
    ReflectionExtensions::SetPropertyValue(fresh, names::BindingContextProperty,
                                           existing_element->binding_context());
    CopyBindableValues(page, fresh);
    fresh_element->set_parent(nullptr);
    return Rebuild::Done;
  } catch (const platform::tasks::TaskCanceledError&) {
    // Counted as done, so Reload still goes on to the notifications, the binding refresh and the
    // hooks.
    return Rebuild::Done;
  } catch (...) {
    auto failure = std::current_exception();
    if (simple_type_name(failure) == names::kSilentFailureName) {
      return Rebuild::NotPossible;
    }
    // Registrations are taken back before the alert, so pages built from now on do not use the
    // markup that failed.
    take_back_registrations();
    ShowError(page, failure);
    return Rebuild::Failed;
  }
}

void NavigationHelper::ReloadShell(const Value& shell) {
  const Type& type = *shell.type();
  const auto* constructor = ReflectionExtensions::GetConstructorExact(type, {});
  if (constructor == nullptr) {
    return;
  }
  // The selection is remembered as a position, because the fresh shell has item objects of its own
  // and the old item would not be among them.
  Value current = ReflectionExtensions::GetPropertyValue(shell, names::kCurrentItemProperty);
  Value items = ReflectionExtensions::GetPropertyValue(shell, names::kItemsProperty);
  Value index = ReflectionExtensions::CallByName(items, names::kIndexOfMethod, {current.type()}, {current});
  const auto position = index.as<std::int32_t>();
  Value fresh = constructor->invoke({});
  // The fresh shell is built before this point, so a constructor that throws leaves the old shell
  // as the main page.
  current_application()->set_main_page(fresh.as<std::shared_ptr<ui::Page>>());
  // The old item was not found in its collection, so the fresh shell keeps its own selection.
  if (position == -1) {
    return;
  }
  auto fresh_items =
      platform::rtti::items_of(ReflectionExtensions::GetPropertyValue(fresh, names::kItemsProperty));
  // The new shell may have fewer items: position 2 is selected among four items, but with two
  // items 2 < 2 fails and the shell's own selection stands.
  if (fresh_items && position >= 0 && static_cast<std::size_t>(position) < fresh_items->size()) {
    ReflectionExtensions::SetPropertyValue(fresh, names::kCurrentItemProperty,
                                           (*fresh_items)[static_cast<std::size_t>(position)]);
  }
}

void NavigationHelper::LoadMarkupInto(const Value& target, const std::string& markup) {
  const Type* extensions = AssemblyTypeMap::FindType(names::kMarkupExtensionsType);
  const Type* argument = AssemblyTypeMap::FindType(names::kLoadTypeArgument);
  const platform::rtti::MethodInfo* load = nullptr;
  if (extensions != nullptr) {
    for (const auto& method : extensions->declared_methods()) {
      // The name alone is not enough, as overloads may share it; the second parameter must be
      // exactly a string, the markup text.
      if (method->name == names::kLoadMethod && method->parameter_types.size() == 2 &&
          method->parameter_types[1] == &platform::rtti::type_of<std::string>()) {
        load = method.get();
        break;
      }
    }
  }
  if (load == nullptr || argument == nullptr) {
    throw platform::InvalidOperationError(std::string(names::kNoLoadMethodMessage));
  }
  // The generic method is closed over the fixed type argument first. It is static, so the receiver
  // is empty and the target goes in as the first argument.
  load->make_generic(*argument).invoke({}, {target, markup});
}

void NavigationHelper::ShowError(const Value&, const std::exception_ptr& failure) {
  if (!failure) {
    return;
  }
  std::string text;
  // Rethrown only to tell the kinds apart. For an invocation wrapper the empty handler leaves the
  // text blank, so its own message is left out.
  try {
    std::rethrow_exception(failure);
  } catch (const platform::TargetInvocationError&) {
  } catch (...) {
    text = platform::failure_message(failure);
  }
  // Follows the chain to its end: message "A" with inner "B" gives "A", a line break and "B",
  // while a wrapper around "B" gives a line break and "B".
  for (auto inner = platform::inner_failure(failure); inner; inner = platform::inner_failure(inner)) {
    text += "\n" + platform::failure_message(inner);
  }
  // Logged before looking for a page, so the failure is recorded even when there is no page to
  // show the alert on.
  LinkLog::Report(failure, LinkLogLevel::Error);
  auto* application = current_application();
  auto page = application != nullptr ? application->main_page() : nullptr;
  if (!page) {
    return;
  }
  platform::tasks::fire_and_forget(
      [&] {
        return page->display_alert(std::string(names::kErrorAlertTitle), text,
                                   std::string(names::kErrorAlertButton));
      },
      "showing the live link's error");
}

std::optional<std::string> NavigationHelper::GetContentPropertyName(const Type& type) {
  // Walks from the type itself towards its bases, so a derived class's attribute wins over an
  // inherited one.
  for (const Type* level = &type; level != nullptr; level = level->base_type()) {
    for (const auto& attribute : level->custom_attributes()) {
      if (ReflectionExtensions::TypeIsNamed(attribute.attribute_type(),
                                            names::kContentPropertyAttributeType)) {
        if (!attribute.constructor_arguments.empty() &&
            attribute.constructor_arguments.front().is<std::string>()) {
          return attribute.constructor_arguments.front().as<std::string>();
        }
        // Leaves only the attribute loop: an attribute whose first argument is missing or not a
        // string sends the search on to the base type.
        break;
      }
    }
  }
  return std::nullopt;
}

void NavigationHelper::SelectFirstShellItem(const Value& shell) {
  auto items = platform::rtti::items_of(ReflectionExtensions::GetPropertyValue(shell, names::kItemsProperty));
  // A missing or empty item collection leaves the current selection alone.
  if (items && !items->empty()) {
    ReflectionExtensions::SetPropertyValue(shell, names::kCurrentItemProperty, items->front());
  }
}

void NavigationHelper::ClearShellItems(const Value& shell) {
  ReflectionExtensions::CallByName(ReflectionExtensions::GetPropertyValue(shell, names::kItemsProperty),
                                   names::kClearMethod);
}

// Looks only at methods the type itself declares, not inherited ones, and takes the first with the
// name whatever its parameters.
const platform::rtti::MethodInfo* NavigationHelper::FindNamedMethod(const Type& type) {
  for (const auto& method : type.declared_methods()) {
    if (method->name == names::kNamedMethod) {
      return method.get();
    }
  }
  return nullptr;
}

void NavigationHelper::RebindNamedFields(const Value& target, const std::vector<std::string>& names_to_bind) {
  const Type* extensions = AssemblyTypeMap::FindType(names::kNameScopeExtensionsType);
  const Type* element_type = AssemblyTypeMap::FindType(names::kElementType);
  // Without these toolkit types no lookup is possible, and the fields keep their values.
  if (extensions == nullptr || element_type == nullptr) {
    return;
  }
  const std::vector<const Type*> parameters{element_type, &platform::rtti::type_of<std::string>()};
  const auto& find =
      ReflectionExtensions::FindMethod(*extensions, names::kFindByNameMethod, false, parameters);
  for (const std::string& name : names_to_bind) {
    for (const auto* field : target.type()->fields()) {
      if (field->name == name) {
        // The search method is made for the field's own type, so its result fits the field. This
        // happens per field because each may have a different type.
        field->set(target, find.make_generic(*field->field_type).invoke({}, {target, name}));
        // Only the first field of that name is set; a name that matches no field is passed over.
        break;
      }
    }
  }
}

}  // namespace varrowick::livelink
