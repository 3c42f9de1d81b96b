// What a fresh instance hands to the page kept (fields, content, resources, toolbar items), the bindable
// values that go the other way, and the notifications around a rebuild.

#include <algorithm>
#include <cctype>
#include <set>

#include "livelink/navigation/navigation_helper.h"
#include "livelink/navigation/navigation_names.h"
#include "livelink/reflection/reflection_extensions.h"
#include "livelink/reflection/toolkit_contract.h"
#include "livelink/start/page_attached_property.h"
#include "platform/markup/object_ref.h"
#include "platform/rtti/builder.h"
#include "platform/ui/core/event_args.h"
#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/elements/visual_element.h"
#include "platform/ui/layouts/grid.h"
#include "platform/ui/pages/page.h"

namespace varrowick::livelink {

namespace names = navigation_names;
namespace ui = platform::ui;
using platform::rtti::Value;

namespace {

// A value with no object behind it fails the cast just as an object of another kind does, so it
// does not count as an element.
bool is_element(const Value& value) {
  return dynamic_cast<const ui::Element*>(value.object().get()) != nullptr;
}

// One entry of an element's store of bindable values: the property and the value stored.
struct StoredValue {
  Value property;
  Value value;
};

// Flattens the two entry shapes of the store into one list, reading fields and properties by the
// names in toolkit_contract. A store that cannot be enumerated gives an empty list, and
// CopyBindableValues then copies nothing.
std::vector<StoredValue> stored_values(const Value& element) {
  std::vector<StoredValue> out;
  auto entries = platform::rtti::items_of(
      ReflectionExtensions::GetFieldValue(element, toolkit_contract::kBindableStoreField));
  if (!entries) {
    return out;
  }
  for (const Value& entry : *entries) {
    if (entry.is_null()) {
      continue;
    }
    // In a key/value entry the key is the property and the value is a context object whose own
    // field holds the stored value; without a context the stored value is empty. Other entries are
    // the context itself and hold both parts in fields.
    if (entry.type()->full_name().starts_with(toolkit_contract::kKeyValueEntryTypePrefix)) {
      Value context = ReflectionExtensions::GetPropertyValue(entry, toolkit_contract::kEntryValueName);
      out.push_back({ReflectionExtensions::GetPropertyValue(entry, toolkit_contract::kEntryKeyProperty),
                     context ? ReflectionExtensions::GetFieldValue(context, toolkit_contract::kEntryValueName)
                             : Value()});
    } else {
      out.push_back({ReflectionExtensions::GetFieldValue(entry, toolkit_contract::kContextPropertyField),
                     ReflectionExtensions::GetFieldValue(entry, toolkit_contract::kEntryValueName)});
    }
  }
  return out;
}

// Name and declaring type must both match, so a property of the same name declared elsewhere is
// still copied. A declaring type that is not available as a Type pointer counts as no match.
bool is_link_property(const Value& property, const std::string& name) {
  const Value declaring = ReflectionExtensions::GetPropertyValue(property, "DeclaringType");
  const auto* type =
      declaring.is<const platform::rtti::Type*>() ? declaring.as<const platform::rtti::Type*>() : nullptr;
  return name == PageAttachedProperty::kPropertyName && type != nullptr &&
         type->full_name() == names::kLinkPropertyDeclaringType;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  // The length test must come first, because std::equal reads as many characters of the text as
  // the prefix has. With prefix "ab", "ABc" matches, while "a" is turned away before the
  // comparison.
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           // std::tolower is undefined for negative values other than EOF, which a plain char may
           // hold, hence the casts.
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Runs the own hook method of the target, then raises its event field (which must hold a plain event
// handler: anything else is an invalid-cast failure).
void notify(const Value& target, const NavigationHelper::FieldList& fields, std::string_view event_field,
            std::string_view hook_method) {
  const auto field = std::find_if(fields.begin(), fields.end(),
                                  [&](const platform::rtti::FieldInfo* f) { return f->name == event_field; });
  for (const auto& method : target.type()->declared_methods()) {
    // Only an instance method without parameters fits the empty argument list, and the first one
    // found ends the search.
    if (method->name == hook_method && method->parameter_types.empty() && !method->is_static) {
      method->invoke(target, {});
      break;
    }
  }
  // The hook has already run here, so a target without the event field still gets its hook call.
  if (field == fields.end()) {
    return;
  }
  Value handler = (*field)->get(target);
  if (handler.is_null()) {
    return;
  }
  handler.as<RebuildEventHandler>()(target, std::make_shared<ui::EventArgs>());
}

}  // namespace

void NavigationHelper::CopyFields(const Value& existing, const Type& type, const Value& fresh) {
  for (const auto* field : type.fields()) {
    // Static fields belong to the type, so both instances already share them; read-only ones are
    // not reassigned.
    if (field->is_static || field->is_read_only) {
      continue;
    }
    try {
      Value value = field->get(fresh);
      // A field that is null on the fresh instance leaves the value on the page kept as it is.
      if (value.is_null()) {
        continue;
      }
      // A field that names the page itself (x:Name on the root) must name the page kept, not the fresh
      // instance that is dropped; like the field markup sets, it does not own the page (an owning one
      // would make the page own itself and never be freed).
      if (value.object() && value.object().get() == fresh.object().get()) {
        value = Value(platform::markup::unowned(*existing.object()));
      }
      field->set(existing, value);
    } catch (...) {
      // One field that cannot be moved does not stop the others.
    }
  }
}

// Takes only what the page kept has in its store, so a property absent there keeps what the fresh
// instance gave it.
void NavigationHelper::CopyBindableValues(const Value& existing, const Value& fresh) {
  for (const StoredValue& stored : stored_values(existing)) {
    // Checked before the name is read as text, so an entry with another kind of key is passed
    // over.
    if (!ReflectionExtensions::IsOfTypeName(stored.property, toolkit_contract::kBindablePropertyType)) {
      continue;
    }
    const auto name = ReflectionExtensions::GetPropertyValue(stored.property,
                                                             toolkit_contract::kBindablePropertyNameProperty)
                          .as<std::string>();
    // An element stored on the page kept (a content, a master or detail page) would be taken from it
    // by the fresh instance: it stays where it is shown.
    if (name == names::kExcludedBindableProperty || is_link_property(stored.property, name) ||
        is_element(stored.value)) {
      continue;
    }
    ReflectionExtensions::SetBindableValue(fresh, stored.property, stored.value);
  }
}

void NavigationHelper::CopyResources(const Value& existing, const Value& fresh) {
  auto* kept = dynamic_cast<ui::VisualElement*>(existing.object().get());
  auto* made = dynamic_cast<ui::VisualElement*>(fresh.object().get());
  // These tests come before the clear: when either side has no dictionary of its own, the page
  // kept keeps its resources.
  if (kept == nullptr || made == nullptr || kept->own_resources() == nullptr ||
      made->own_resources() == nullptr) {
    return;
  }
  ui::ResourceDictionary& target = *kept->own_resources();
  const ui::ResourceDictionary& source = *made->own_resources();
  target.clear();
  for (const auto& [key, value] : source.entries()) {
    target.set(key, value);
  }
  if (target.merged_dictionaries() && source.merged_dictionaries()) {
    // The list is copied out before the target's is cleared, so the loop does not walk a live
    // collection while dictionaries are being added.
    auto merged = source.merged_dictionaries()->to_vector();
    target.merged_dictionaries()->clear();
    for (const auto& dictionary : merged) {
      target.merged_dictionaries()->add(dictionary);
    }
  }
}

// Lets each level of the type hierarchy name its content property, base types first. For Derived,
// Middle, Base the vector holds them in that order, and the reverse loop visits Base, Middle,
// Derived.
void NavigationHelper::CopyContent(const Value& existing, const Value& fresh) {
  std::vector<const Type*> chain;
  for (const Type* level = existing.type(); level != nullptr; level = level->base_type()) {
    chain.push_back(level);
  }
  std::set<std::string> handled;
  for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
    auto name = GetContentPropertyName(**level);
    // Each name is handled once: if Base and Derived both name "Content", the insert fails for
    // Derived and that level is skipped. For a grid, a second pass would find the source already
    // emptied and clear the children just moved.
    if (!name || !handled.insert(*name).second) {
      continue;
    }
    for (const auto* property : (*level)->properties()) {
      if (property->name == *name) {
        CopyContentProperty(existing, fresh, **level, *property, property->get(existing));
        break;
      }
    }
  }
}

// Picks one of three ways by what the page kept holds: a grid takes over the children with their
// cells, a collection is emptied and refilled in place, and any other value is assigned.
void NavigationHelper::CopyContentProperty(const Value& existing, const Value& fresh, const Type& level,
                                           const platform::rtti::PropertyInfo& property,
                                           const Value& current) {
  if (ReflectionExtensions::IsOfTypeName(existing, names::kGridType)) {
    // Fails before either grid has been touched.
    if (!ReflectionExtensions::IsOfTypeName(fresh, names::kGridType)) {
      throw platform::InvalidOperationError("a grid can only take the children of another grid");
    }
    // The order turns round here: MoveGridChildren takes the source first, then the target.
    MoveGridChildren(fresh, existing);
    return;
  }
  if (platform::rtti::items_of(current)) {
    const platform::rtti::MethodInfo* clear = nullptr;
    const platform::rtti::MethodInfo* add = nullptr;
    for (const auto* method : current.type()->methods()) {
      if (clear == nullptr && method->name == names::kClearMethod && method->parameter_types.empty()) {
        clear = method;
      }
      if (add == nullptr && method->name == names::kAddMethod && method->parameter_types.size() == 1) {
        add = method;
      }
    }
    // Both methods must be known before anything changes; a collection that lacks one keeps its
    // items.
    if (clear == nullptr || add == nullptr) {
      return;
    }
    // Fetched before the clear, so a fresh value that is not a collection leaves the current items
    // in place.
    auto items = platform::rtti::items_of(property.get(fresh));
    if (!items) {
      return;
    }
    clear->invoke(current, {});
    for (const Value& item : *items) {
      add->invoke(current, {item});
    }
    // Both calls below share this one object. The handler takes the sender and the arguments, the
    // notice only the arguments, and for each name the first method found from the given level is
    // the one called.
    auto reset = std::make_shared<ui::NotifyCollectionChangedEventArgs>();
    for (const auto* method : ReflectionExtensions::GetAllMethodsRecursive(level)) {
      if (method->name == names::kChildrenResetHandler) {
        method->invoke(existing, {existing, Value(reset)});
        break;
      }
    }
    for (const auto* method : ReflectionExtensions::GetAllMethodsRecursive(level)) {
      if (method->name == names::kChildrenResetNotice) {
        method->invoke(existing, {Value(reset)});
        break;
      }
    }
    return;
  }
  property.set(existing, property.get(fresh));
}

void NavigationHelper::MoveGridChildren(const Value& source, const Value& target) {
  auto from = source.as<std::shared_ptr<ui::Grid>>();
  auto to = target.as<std::shared_ptr<ui::Grid>>();
  // Both grids are emptied before the refill, so this copy is what the loop works from.
  const auto children = from->children().to_vector();
  to->children().clear();
  from->children().clear();
  for (const auto& child : children) {
    const auto column = ui::Grid::column(*child);
    const auto row = ui::Grid::row(*child);
    // The grid expects start and end positions, not spans: a child at column 1 with span 2 and row
    // 0 with span 1 is added with 1, 3, 0, 1.
    to->add(child, column, column + ui::Grid::column_span(*child), row, row + ui::Grid::row_span(*child));
  }
}

void NavigationHelper::CopyToolbarItems(const Value& existing, const Value& fresh) {
  auto* kept = dynamic_cast<ui::Page*>(existing.object().get());
  auto* made = dynamic_cast<ui::Page*>(fresh.object().get());
  if (kept == nullptr || made == nullptr) {
    return;
  }
  // Copied out first, so the loop does not walk the fresh page's live collection while its items
  // are added to the page kept.
  auto items = made->toolbar_items().to_vector();
  kept->toolbar_items().clear();
  for (const auto& item : items) {
    kept->toolbar_items().add(item);
  }
}

// The hook method runs before the event is raised, and an exception from either reaches the
// caller.
void NavigationHelper::NotifyBeforeRebuild(const Value& target, const FieldList& fields) {
  notify(target, fields, names::kBeforeRebuildEventField, names::kBeforeRebuildMethod);
}

void NavigationHelper::NotifyAfterRebuild(const Value& target, const FieldList& fields) {
  notify(target, fields, names::kAfterRebuildEventField, names::kAfterRebuildMethod);
}

void NavigationHelper::RefreshBindingContext(const Value& target) {
  auto* bindable = dynamic_cast<ui::BindableObject*>(target.object().get());
  if (bindable == nullptr) {
    return;
  }
  Value context = bindable->binding_context();
  if (context.is_null()) {
    return;
  }
  // Clearing first makes the next assignment a real change of value; setting the same context
  // again could pass as no change. The local variable carries the context across the gap.
  bindable->set_binding_context({});
  bindable->set_binding_context(context);
}

// Unlike notify, this runs every matching method instead of stopping at the first. An exception
// from one hook ends the loop, so the hooks after it do not run.
void NavigationHelper::RunReloadHooks(const Value& target) {
  for (const auto* method : target.type()->methods()) {
    if (starts_with_ignoring_case(method->name, names::kReloadHookPrefix) &&
        method->parameter_types.empty() && !method->is_static) {
      method->invoke(target, {});
    }
  }
}

// The body lists no members: notify only needs the type itself, to read the event field as a
// handler.
PLATFORM_RTTI_REGISTER(RebuildEventHandler, "Varrowick.RebuildEventHandler", "Varrowick") {}

}  // namespace varrowick::livelink
