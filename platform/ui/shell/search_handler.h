#pragma once
// SearchHandler: the model behind a shell page's search box. Typing changes the query, which calls the
// query-changed hook; the hook usually sets the suggestion list (items source). Picking a suggestion
// calls the item-selected hook.

#include <memory>
#include <string>

#include "platform/ui/elements/element.h"

namespace platform::ui {

class SearchHandler : public Element {
  PLATFORM_RTTI_OBJECT(SearchHandler)
 public:
  static const std::shared_ptr<BindableProperty> QueryProperty;
  static const std::shared_ptr<BindableProperty> ItemsSourceProperty;
  static const std::shared_ptr<BindableProperty> PlaceholderProperty;

  std::string query() const { return get<std::string>(*QueryProperty); }
  void set_query(std::string value) { set_value(QueryProperty, std::move(value)); }
  // The suggestions: any sequence, or none.
  rtti::Value items_source() const { return get_value(*ItemsSourceProperty); }
  void set_items_source(rtti::Value value) { set_value(ItemsSourceProperty, std::move(value)); }
  std::string placeholder() const { return get<std::string>(*PlaceholderProperty); }
  void set_placeholder(std::string value) { set_value(PlaceholderProperty, std::move(value)); }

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
