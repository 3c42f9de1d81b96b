#pragma once
// SearchHandler: the model behind a shell page's search box. Typing changes the query, which calls the
// query-changed hook; the hook usually sets the suggestion list (items source). Picking a suggestion
// calls the item-selected hook.

#include <memory>
#include <string>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/elements/element.h"

namespace platform::ui {

class SearchHandler : public Element {
  PLATFORM_RTTI_OBJECT(SearchHandler)
 public:
  PLATFORM_UI_BINDABLE(std::string, Query, query);
  // The suggestions: any sequence, or none.
  PLATFORM_UI_BINDABLE(rtti::Value, ItemsSource, items_source);
  PLATFORM_UI_BINDABLE(std::string, Placeholder, placeholder);

  // The user typed (heads call this): the query changes and the hook runs.
  void input_query(std::string value);
  // The user picked a suggestion (heads call this).
  void select_item(const rtti::Value& item) { on_item_selected(item); }

 protected:
  // The hooks; the base does nothing.
  virtual void on_query_changed(const std::string& old_value, const std::string& new_value);
  virtual void on_item_selected(const rtti::Value& item);

 private:
  static void query_changed(BindableObject& bindable, const rtti::Value& old_value,
                            const rtti::Value& new_value);
};

}  // namespace platform::ui
