#pragma once
// The model behind a shell page's search box: suggests the last loaded records whose title contains the
// query, and opens the detail page of the record the user picks.

#include <memory>
#include <string>

#include "core/data/item_record.h"
#include "platform/rtti/value.h"
#include "platform/tasks/task.h"
#include "platform/ui/shell/search_handler.h"

namespace varrowick {

class SearchableListModel : public platform::ui::SearchHandler {
  PLATFORM_RTTI_OBJECT(SearchableListModel)
 public:
  SearchableListModel() = default;

  // The records the last query was matched against.
  const std::shared_ptr<const ItemList>& SourceItems() const { return source_items_; }
  void SetSourceItems(std::shared_ptr<const ItemList> value) { source_items_ = std::move(value); }
  // Read and written by nothing in the application.
  const platform::rtti::Value& AuxiliaryValue() const { return auxiliary_value_; }
  void SetAuxiliaryValue(platform::rtti::Value value) { auxiliary_value_ = std::move(value); }

  // A new query: a blank one clears the suggestions; any other suggests the last loaded records whose
  // title contains it, ignoring letter case, in their order.
  void ApplyFilter(const std::string& old_value, const std::string& new_value);
  // A picked suggestion: pushes its detail page onto the main page's navigation, without waiting.
  void OnItemSelected(const platform::rtti::Value& item);

 protected:
  void on_query_changed(const std::string& old_value, const std::string& new_value) override {
    ApplyFilter(old_value, new_value);
  }
  void on_item_selected(const platform::rtti::Value& item) override { OnItemSelected(item); }

 private:
  std::shared_ptr<const ItemList> source_items_;
  platform::rtti::Value auxiliary_value_;
};

}  // namespace varrowick
