#pragma once
// What the end-to-end tests read off the screen: the page in front as its own type, and the records the
// item list shows.

#include <memory>
#include <vector>

#include "core/data/item_record.h"
#include "items/pages/items_page.h"
#include "platform/headless/headless_screen.h"

namespace varrowick::testing {

template <class T>
T* shown_as(platform::ui::headless::HeadlessScreen& screen) {
  return dynamic_cast<T*>(screen.shown_page());
}

inline std::vector<ItemRecordPtr> listed(platform::ui::headless::HeadlessScreen& screen) {
  std::vector<ItemRecordPtr> records;
  if (auto* page = shown_as<ItemsPage>(screen); page != nullptr && page->ItemList) {
    for (const auto& item : page->ItemList->items()) {
      if (auto record = std::dynamic_pointer_cast<ItemRecord>(item.object())) {
        records.push_back(std::move(record));
      }
    }
  }
  return records;
}

}  // namespace varrowick::testing
