// Clearing what the old markup built on an element before new markup is loaded into it: its content, its
// toolbar items and resources, and the properties a frame lists; each change is recorded so that a load
// that fails can put it back.

#include <cctype>
#include <exception>

#include "livelink/reflection/assembly_type_map.h"
#include "livelink/start/link_log.h"
#include "livelink/update/payload_service.h"
#include "livelink/update/update_names.h"
#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/layouts/content_view.h"
#include "platform/ui/layouts/grid.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/shell/shell_items.h"
#include "platform/ui/views/cells.h"

namespace varrowick::livelink {

namespace ui = platform::ui;
using platform::rtti::Value;

namespace {

// Callers make their change first and record its undo afterwards, so a change that throws leaves
// no undo behind. Without a change log the change still happens but cannot be put back.
void record(ChangeLog* changes, std::function<void()> undo) {
  if (changes != nullptr) {
    changes->record(std::move(undo));
  }
}

// Sets a single content to nothing, remembering it.
template <class Holder, class Content>
void clear_single(Holder& holder, std::shared_ptr<Content> (Holder::*get)() const,
                  void (Holder::*set)(std::shared_ptr<Content>), ChangeLog* changes) {
  // Read before the setter runs, since the old content cannot be fetched afterwards. The undo's
  // copy of the pointer keeps that content alive for as long as the undo exists.
  auto old = (holder.*get)();
  (holder.*set)(nullptr);
  // The holder is captured by reference, so the element must outlive the recorded undo.
  record(changes, [&holder, set, old] { (holder.*set)(old); });
}

template <class T>
void clear_collection(ui::ObservableCollection<T>& collection, ChangeLog* changes) {
  // A copy of the items, taken before the clear. The undo clears again before adding, because a
  // failed load may have put new items in: with [a, b] before and [c] added since, it drops c and
  // adds a and b in their old order.
  auto old = collection.to_vector();
  collection.clear();
  record(changes, [&collection, old] {
    collection.clear();
    for (const auto& item : old) {
      collection.add(item);
    }
  });
}

void clear_dictionary(const std::shared_ptr<ui::ResourceDictionary>& dictionary, ChangeLog* changes) {
  // Works as clear_collection does, but the undo shares ownership of the dictionary and so does
  // not depend on the element staying alive.
  auto old = dictionary->entries();
  dictionary->clear();
  record(changes, [dictionary, old] {
    dictionary->clear();
    for (const auto& [key, value] : old) {
      dictionary->set(key, value);
    }
  });
}

void clear_value(ui::BindableObject& element, const std::shared_ptr<ui::BindableProperty>& property,
                 ChangeLog* changes) {
  // Has to be asked before the clear, which removes the answer. Only a property that was set gets
  // an undo; putting back the value read from an unset one would turn its default into an
  // explicitly set value.
  const bool was_set = element.is_set(*property);
  Value old = element.get_value(*property);
  element.clear_value(property);
  if (was_set) {
    record(changes, [&element, property, old] { element.set_value(property, old); });
  }
}

// Text that is empty or all white space comes back empty, which ResetProperties relies on to skip
// blank parts. The casts keep bytes of 0x80 and above within the range isspace accepts.
std::string trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

}  // namespace

void PayloadService::PrepareForReload(const Value& element, const std::string& name,
                                      const std::optional<std::string>& extra_text, ChangeLog* changes) {
  // ClearContent reports its own errors and returns, so the steps below run even when it fails.
  // ResetProperties lets errors out, and the resources are then left uncleared.
  ClearContent(element, changes);
  if (extra_text && !extra_text->empty()) {
    ResetProperties(element, name, *extra_text, changes);
  }
  // Only an element that has resources of its own is cleared here. The application's dictionary is
  // handled in ClearContent.
  if (auto* visual = dynamic_cast<ui::VisualElement*>(element.object().get());
      visual != nullptr && visual->own_resources() != nullptr) {
    clear_dictionary(visual->resources(), changes);
  }
}

void PayloadService::ClearContent(const Value& element, ChangeLog* changes) {
  try {
    // The first matching cast wins, so Layout is tried after Grid and StackLayout and takes the
    // layouts those two did not. With no object each cast gives null and nothing is cleared.
    platform::rtti::Object* object = element.object().get();
    // The five kinds with one content, in the order they are tried; then the three with children.
    if (auto* page = dynamic_cast<ui::ContentPage*>(object)) {
      clear_single(*page, &ui::ContentPage::content, &ui::ContentPage::set_content, changes);
    } else if (auto* view = dynamic_cast<ui::ContentView*>(object)) {
      clear_single(*view, &ui::ContentView::content, &ui::ContentView::set_content, changes);
    } else if (auto* scroll = dynamic_cast<ui::ScrollView*>(object)) {
      clear_single(*scroll, &ui::ScrollView::content, &ui::ScrollView::set_content, changes);
    } else if (auto* cell = dynamic_cast<ui::ViewCell*>(object)) {
      clear_single(*cell, &ui::ViewCell::view, &ui::ViewCell::set_view, changes);
    } else if (auto* shell_content = dynamic_cast<ui::ShellContent*>(object)) {
      clear_single(*shell_content, &ui::ShellContent::content, &ui::ShellContent::set_content, changes);
    } else if (auto* grid = dynamic_cast<ui::Grid*>(object)) {
      clear_collection(grid->children(), changes);
    } else if (auto* stack = dynamic_cast<ui::StackLayout*>(object)) {
      clear_collection(stack->children(), changes);
    } else if (auto* layout = dynamic_cast<ui::Layout*>(object)) {
      clear_collection(layout->children(), changes);
    }
    // Outside the chain above, so a content page loses both its content and its toolbar items, and
    // other kinds of page lose their toolbar items as well.
    if (auto* page = dynamic_cast<ui::Page*>(object)) {
      clear_collection(page->toolbar_items(), changes);
    }
    if (auto* application = dynamic_cast<ui::Application*>(object)) {
      clear_dictionary(application->resources(), changes);
    }
  } catch (...) {
    // Whatever was cleared before the error stays cleared, with its undo in the change log; the
    // steps after it are skipped.
    LinkLog::Report(std::current_exception(), LinkLogLevel::Warning);
  }
}

void PayloadService::ResetProperties(const Value& element, const std::string& name,
                                     const std::string& extra_text, ChangeLog* changes) {
  auto* bindable = dynamic_cast<ui::Element*>(element.object().get());
  if (bindable == nullptr) {
    return;
  }
  // Keeps the whole list as received, replacing any earlier one for this name; GetExtraText reads
  // it back. An object that is no Element has returned above and leaves no entry.
  mutable_extra_texts()[name] = extra_text;
  std::string_view rest = extra_text;
  // Runs once per part, the last one included. "Text, Grid.Row," gives "Text", "Grid.Row" and an
  // empty part, which is skipped. Without a comma, substr takes the whole rest and the loop ends
  // after this pass.
  for (bool more = true; more;) {
    const auto comma = rest.find(',');
    const std::string part = trimmed(rest.substr(0, comma));
    more = comma != std::string_view::npos;
    rest = more ? rest.substr(comma + 1) : std::string_view();
    if (!part.empty()) {
      LinkLog::Write("resetting " + part);
      // A part without a dot names a property of the element's own type. One with a dot names an
      // attached property, split at the first dot: "Grid.Row" looks up "Row" on "Grid". When that
      // lookup finds nothing, the part is passed over.
      const auto dot = part.find('.');
      if (dot == std::string::npos) {
        ResetProperty(element, *element.type(), part, changes);
      } else if (auto attached =
                     AssemblyTypeMap::FindAttachedProperty(part.substr(0, dot), part.substr(dot + 1))) {
        auto property = attached->second->get({}).as<std::shared_ptr<ui::BindableProperty>>();
        if (!property) {
          throw platform::InvalidCastError("the field '" + attached->second->name +
                                           "' holds no bindable property");
        }
        clear_value(*bindable, property, changes);
      }
    }
  }
}

// An unknown name, or an object that is not bindable, is logged and skipped so that the rest of
// the list is still reset. A field that holds no bindable property throws instead, which ends the
// list.
void PayloadService::ResetProperty(const Value& element, const Type& type, std::string_view name,
                                   ChangeLog* changes) {
  const auto* field = FindPropertyField(type, name);
  auto* bindable = dynamic_cast<ui::BindableObject*>(element.object().get());
  if (field == nullptr || bindable == nullptr) {
    LinkLog::Write("no property '" + std::string(name) + "' on " + type.full_name());
    return;
  }
  // The property is read from a static field, so no instance is passed to get.
  auto property = field->get({}).as<std::shared_ptr<ui::BindableProperty>>();
  if (!property) {
    throw platform::InvalidCastError("the field '" + field->name + "' holds no bindable property");
  }
  clear_value(*bindable, property, changes);
}

const platform::rtti::FieldInfo* PayloadService::FindPropertyField(const Type& type, std::string_view name) {
  return AssemblyTypeMap::FindPropertyField(type, name);
}

}  // namespace varrowick::livelink
