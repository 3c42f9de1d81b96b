#pragma once
// The searchable list of stock items, the first page a signed-in user sees. It loads its records when it
// appears with none, filters them by title from the search bar, pulls to refresh, and opens the item
// detail page for a tapped record.

#include <memory>

#include "items/viewmodels/items_view_model.h"
#include "platform/ui/core/event_args.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/views/list_view.h"
#include "platform/ui/views/text_views.h"

namespace varrowick {

class ItemsPage : public platform::ui::ContentPage {
  PLATFORM_RTTI_OBJECT(ItemsPage)
 public:
  ItemsPage();

  void BuildLayout();
  void LoadLayoutAtRunTime();

  const std::shared_ptr<ItemsViewModel>& view_model() const { return view_model_; }

  // Named elements, in markup order.
  std::shared_ptr<ItemsPage> Root;
  std::shared_ptr<platform::ui::SearchBar> ItemSearch;
  std::shared_ptr<platform::ui::ListView> ItemList;

  // Each appearance: loads when the list holds no record.
  void OnShown();
  // A tapped record: clears the list's selection and pushes the detail page for it.
  void OnItemSelected(const platform::rtti::ObjectPtr& sender,
                      const std::shared_ptr<platform::ui::SelectedItemChangedEventArgs>& args);
  // The cell's context action: an alert, nothing else.
  void OnInfoClicked(const platform::rtti::ObjectPtr& sender,
                     const std::shared_ptr<platform::ui::EventArgs>& args);
  // Search text typed: a non-empty text shows the last loaded records whose title contains it.
  void ApplySearchFilter(const platform::rtti::ObjectPtr& sender,
                         const std::shared_ptr<platform::ui::TextChangedEventArgs>& args);
  // The search bar left: with no search text, shows every last loaded record again.
  void ResetSearchFilter(const platform::rtti::ObjectPtr& sender,
                         const std::shared_ptr<platform::ui::FocusEventArgs>& args);

 protected:
  void on_appearing() override { OnShown(); }

 private:
  class ItemCellTemplate;

  platform::tasks::Task<void> open_item(std::shared_ptr<platform::ui::ListView> list, ItemRecordPtr record);

  std::shared_ptr<ItemsViewModel> view_model_;
};

}  // namespace varrowick
