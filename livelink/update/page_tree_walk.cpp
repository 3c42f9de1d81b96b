// The page-tree update: the walk from the application (and the pop-up pages) for the elements of the type a
// request names, their markup owners, and what is rebuilt when nothing matched.

#include <string>

#include "livelink/navigation/navigation_helper.h"
#include "livelink/reflection/assembly_type_map.h"
#include "livelink/reflection/reflection_bridge.h"
#include "livelink/reflection/reflection_extensions.h"
#include "livelink/reflection/toolkit_contract.h"
#include "livelink/start/link_log.h"
#include "livelink/update/detail/tree_access.h"
#include "livelink/update/payload_service.h"
#include "livelink/update/update_names.h"
#include "platform/errors/errors.h"
#include "platform/ui/elements/visual_element.h"
#include "platform/ui/layouts/layout.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/ui/pages/page.h"

namespace varrowick::livelink {

namespace names = update_names;
namespace ui = platform::ui;
using platform::rtti::Value;

namespace {

// For places where a sequence is required: anything else throws, with `what` naming it in the
// message.
std::vector<Value> sequence(const Value& value, std::string_view what) {
  auto items = platform::rtti::items_of(value);
  if (!items) {
    throw platform::InvalidCastError(std::string(what) + " is not a sequence");
  }
  return std::move(*items);
}

// Walks each element of the sequence as a root of its own; items that are not elements are passed over.
void walk_roots(PageUpdateRequest& request, const std::vector<Value>& items) {
  for (const Value& item : items) {
    if (detail::is_element(item)) {
      // Starts without a candidate, so each root finds its own; the request's Visited set is
      // shared, so an element reached earlier is not walked again.
      PayloadService::UpdateTree(request, item, 0, {});
    }
  }
}

// The resources an element owns itself: a visual element's or the application's.
Value own_resources(const Value& element) {
  return ReflectionExtensions::GetPropertyValue(element, toolkit_contract::kResourcesProperty);
}

}  // namespace

// Walks the application's tree and then the extra roots, even when the first walk has found a
// match, because the type may be shown in both. Only when neither finds one is the main page
// rebuilt.
void PayloadService::Apply(PageUpdateRequest& request) {
  UpdateTree(request, detail::application_value(), 0, {});
  WalkExtraRoots(request);
  LinkLog::Write(request.Name + (request.Found ? ": updated" : ": not shown, reloading the main page"));
  if (!request.Found) {
    // The empty payload makes ApplyToElement reload without a text, so the markup of the requested
    // type is not given to a page of another type.
    PageUpdateRequest again(request.Name, DecodedPayload::empty(), request.ExtraText);
    ReapplyToPage(detail::main_page_value(), again);
  }
}

// Searches depth first for the requested type as the element's own type, as a type it inherits
// from, or as one of its merged dictionaries. A match stops the descent below that element. The
// result names the markup owner when an owner was rebuilt in place of the match, and is empty
// otherwise.
ResultValue PayloadService::UpdateTree(PageUpdateRequest& request, const Value& element, int depth,
                                       const Value& candidate_given) {
  // Each element is handled once per request, which ends cycles and avoids a second update when it
  // is reached by two routes.
  if (element.is_null() || !request.Visited.insert(element.object().get()).second) {
    return ResultValue::empty();
  }
  // Used to rebuild an owner: the payload's text belongs to the matched type, not to the owner's.
  // It has a Found flag of its own, so the original request's flag is set separately.
  PageUpdateRequest child_request(request.Name, DecodedPayload::empty(), request.ExtraText);
  LinkLog::Write(std::string(static_cast<std::size_t>(depth) * 2, ' ') + element.type()->name());
  Value candidate = candidate_given;
  // The first root candidate on the way down stays the candidate for everything beneath it: when
  // layout A holds layout B, a match inside B still gets A.
  if (candidate.is_null() && IsRootCandidate(element)) {
    candidate = element;
  }
  const Type& type = *element.type();

  if (type.full_name() == request.Name) {
    // A match below its candidate is part of a larger piece of markup, so the text is stored for
    // its type and the candidate's nearest owner is rebuilt. When there is no owner, the element
    // itself is reloaded below.
    if (candidate && candidate != element) {
      NavigationHelper::SetMarkupForType(type, request.Payload->Text);
      if (Value owner = FindMarkupOwner(candidate)) {
        ApplyToElement(child_request, owner, false);
        request.Found = true;
        return ResultValue::from(owner);
      }
    }
    ApplyToElement(request, element, false);
    return ResultValue::empty();
  }
  if (ReflectionExtensions::InheritsFromTypeName(element, request.Name)) {
    // Passing true keeps the base type's text from being stored as the markup of the derived type.
    ApplyToElement(request, element, true);
    request.Found = true;
    return ResultValue::empty();
  }
  if (Value merged; ReflectionBridge::TryGetElementMergedDictionaries(element, merged)) {
    for (const Value& dictionary : platform::rtti::items_of(merged).value_or(std::vector<Value>{})) {
      if (dictionary.is_null() || dictionary.type()->full_name() != request.Name) {
        continue;
      }
      NavigationHelper::SetMarkupForType(*dictionary.type(), request.Payload->Text);
      ReflectionBridge::ReloadMergedDictionary(own_resources(element), *dictionary.type());
      // The search starts at the candidate, or at the element when there is none. Without an owner
      // the loop ends and the walk goes on into the element's children.
      if (Value owner = FindMarkupOwner(candidate ? candidate : element)) {
        ApplyToElement(child_request, owner, false);
        request.Found = true;
        return ResultValue::from(owner);
      }
      break;
    }
  }
  if (dynamic_cast<const ui::VisualElement*>(element.object().get()) != nullptr) {
    WalkAttachedCollections(
        request, ReflectionExtensions::GetPropertyValue(element, names::kAttachedCollectionsProperty));
  }

  // Root candidates give their children through a property read by name, other elements through
  // their logical children.
  const std::vector<Value> children =
      IsRootCandidate(element) ? GetChildrenList(element) : detail::logical_children(element);
  for (const Value& child : children) {
    if (child.is_null()) {
      continue;
    }
    ResultValue result = UpdateTree(request, child, depth + 1, candidate);
    // An owner other than this child lies further up, and rebuilding it replaces the remaining
    // siblings too, so the loop stops. Say page P holds A and B: a match inside A that rebuilt P
    // returns P, which is not A, and B is skipped; had A been the owner, the walk would go on to
    // B.
    if (result.Code == 1 && result.Element != child) {
      return result;
    }
  }
  // Item lists and content holders may hold elements that the child list does not give, so these
  // are looked for when that list is empty. An item that is not an element throws here, whereas
  // walk_roots passes over it.
  if (children.empty()) {
    if (ReflectionExtensions::IsOfTypeName(element, names::kItemListType)) {
      if (auto items = platform::rtti::items_of(
              ReflectionExtensions::GetPropertyValue(element, names::kItemCollectionProperty))) {
        for (const Value& item : *items) {
          if (!detail::is_element(item)) {
            throw platform::InvalidCastError("an item of '" + type.full_name() + "' is not an element");
          }
          UpdateTree(request, item, depth + 1, candidate);
        }
      }
    } else if (ReflectionExtensions::IsOfTypeName(element, names::kContentHolderType)) {
      Value content = ReflectionExtensions::GetPropertyValue(element, names::kContentProperty);
      if (detail::is_element(content)) {
        UpdateTree(request, content, depth + 1, candidate);
      }
    }
  }
  return ResultValue::empty();
}

bool PayloadService::IsRootCandidate(const Value& element) {
  if (dynamic_cast<const ui::Layout*>(element.object().get()) != nullptr) {
    return true;
  }
  const Type* type = element.type();
  return type != nullptr && ReflectionExtensions::DerivesFromTypeName(*type, names::kRootCandidateType);
}

Value PayloadService::FindMarkupOwner(const Value& element) {
  // The element itself is tested first, then its parents; reaching the top without a match gives
  // an empty value.
  for (Value current = element; current; current = detail::parent_of(current)) {
    if (ReflectionExtensions::DeclaresLayoutMethod(*current.type())) {
      return current;
    }
  }
  return {};
}

std::vector<Value> PayloadService::GetChildrenList(const Value& element) {
  Value children = ReflectionExtensions::GetPropertyValue(element, names::kChildrenProperty);
  // A missing child list counts as no children, but a value that is not a sequence throws.
  if (children.is_null()) {
    LinkLog::Write(element.type()->full_name() + " has no children");
    return {};
  }
  return sequence(children, "the children of '" + element.type()->full_name() + "'");
}

void PayloadService::WalkAttachedCollections(PageUpdateRequest& request, const Value& object) {
  if (object.is_null()) {
    LinkLog::Write("no attached collections");
    return;
  }
  for (std::string_view name : {names::kFirstAttachedCollection, names::kSecondAttachedCollection}) {
    // A collection that is not a sequence is passed over, and the other is still walked.
    if (auto items = platform::rtti::items_of(ReflectionExtensions::GetPropertyValue(object, name))) {
      walk_roots(request, *items);
    }
  }
}

// Finds the type and its property by name and reads the property without an instance. A missing
// type or property is logged and ends this part of the walk; a value that is not a sequence throws
// through Apply to its caller.
void PayloadService::WalkExtraRoots(PageUpdateRequest& request) {
  const Type* type = AssemblyTypeMap::FindType(names::kExtraRootsType);
  if (type == nullptr) {
    LinkLog::Write(std::string(names::kExtraRootsType) + " not found");
    return;
  }
  const auto* property = ReflectionExtensions::FindProperty(*type, names::kExtraRootsProperty);
  if (property == nullptr) {
    LinkLog::Write(std::string(names::kExtraRootsProperty) + " not found");
    return;
  }
  walk_roots(request, sequence(property->get({}), std::string(names::kExtraRootsProperty)));
}

// Descends to what is on show before rebuilding: through each item of the two container types, the
// detail of a master-detail page, and the last page of a navigation stack.
void PayloadService::ReapplyToPage(const Value& page, PageUpdateRequest& request) {
  if (page.is_null()) {
    return;
  }
  const std::string& full_name = page.type()->full_name();
  auto reapply_items = [&request](const Value& container) {
    auto items = platform::rtti::items_of(
        ReflectionExtensions::GetPropertyValue(container, names::kContainerItemsProperty));
    if (!items) {
      LinkLog::Write("the container's pages are not a sequence");
      return;
    }
    for (const Value& item : *items) {
      ReapplyToPage(item, request);
    }
  };
  if (full_name == names::kFirstContainerType) {
    reapply_items(page);
    return;
  }
  if (full_name == names::kSecondContainerType) {
    // This container keeps its pages in an object held by a field, so the items are read from that
    // object instead of the page.
    Value held = ReflectionExtensions::GetFieldValue(page, names::kSecondContainerField);
    if (held.is_null()) {
      LinkLog::Write("the container holds no pages");
      return;
    }
    reapply_items(held);
    return;
  }
  // A master-detail page shows its detail: that is where the user's stack is. Rebuilding the master-detail
  // page itself would replace its detail by a fresh one and lose the user's place.
  if (auto* master_detail = dynamic_cast<ui::MasterDetailPage*>(page.object().get())) {
    if (auto detail = master_detail->detail()) {
      ReapplyToPage(Value(detail), request);
      return;
    }
  }
  if (auto* navigable = dynamic_cast<ui::NavigableElement*>(page.object().get())) {
    auto stack = navigable->navigation().navigation_stack();
    // The shown end of the stack: the page the user sees.
    Value top = stack.empty() ? Value() : Value(stack.back());
    // A page that is the top of its own stack is rebuilt here; without the comparison it would
    // recurse into itself endlessly. An empty stack also leaves the page itself.
    if (top && top != page) {
      ReapplyToPage(top, request);
    } else {
      ApplyToElement(request, page, false);
    }
    return;
  }
  ApplyToElement(request, page, false);
}

void PayloadService::ApplyToElement(PageUpdateRequest& request, const Value& element, bool inherited) {
  LinkLog::Write("updating " + request.Name);
  request.Found = true;
  // A main page that is a shell is reloaded by its own path, and the request's text is not used
  // for it.
  if (element == detail::main_page_value() &&
      ReflectionExtensions::IsOfTypeName(element, names::kShellType)) {
    NavigationHelper::ReloadShell(element);
    return;
  }
  const std::string& text = request.Payload->Text;
  // An empty text means reloading with no new markup and no preparation step, so it cannot be used
  // to blank a page.
  if (text.empty()) {
    NavigationHelper::Reload(element, std::nullopt);
    return;
  }
  if (!inherited) {
    NavigationHelper::SetMarkupForType(*element.type(), text);
  }
  // The old tree is cleared only once the fresh instance of the page is built (see NavigationHelper).
  NavigationHelper::Reload(element, text,
                           [element, name = request.Name, extra = request.ExtraText](ChangeLog& changes) {
                             PrepareForReload(element, name, extra, &changes);
                           });
}

}  // namespace varrowick::livelink
