#include "platform/ui/shell/search_handler.h"

#include "platform/ui/core/names.h"
#include "platform/ui/core/value_conversion.h"

namespace platform::ui {

void SearchHandler::query_changed(BindableObject& bindable, const rtti::Value& old_value,
                                  const rtti::Value& new_value) {
  static_cast<SearchHandler&>(bindable).on_query_changed(text_of(old_value), text_of(new_value));
}

const std::shared_ptr<BindableProperty> SearchHandler::QueryProperty =
    BindableProperty::create<std::string, SearchHandler>(
        "Query", std::string(),
        BindablePropertyOptions().with_mode(BindingMode::TwoWay).with_changed(&SearchHandler::query_changed));
const std::shared_ptr<BindableProperty> SearchHandler::ItemsSourceProperty = BindableProperty::create(
    "ItemsSource", rtti::type_of<rtti::Object>(), rtti::type_of<SearchHandler>(), rtti::Value());
const std::shared_ptr<BindableProperty> SearchHandler::PlaceholderProperty =
    BindableProperty::create<std::string, SearchHandler>("Placeholder", std::string());

void SearchHandler::input_query(std::string value) {
  set_value_core(QueryProperty, std::move(value), false, true);
}

void SearchHandler::on_query_changed(const std::string&, const std::string&) {}
void SearchHandler::on_item_selected(const rtti::Value&) {}

PLATFORM_UI_REGISTER(SearchHandler) {
  type.base<Element>()
      .constructor()
      .static_field("QueryProperty", &SearchHandler::QueryProperty)
      .static_field("ItemsSourceProperty", &SearchHandler::ItemsSourceProperty)
      .static_field("PlaceholderProperty", &SearchHandler::PlaceholderProperty)
      .property("Query", &SearchHandler::query, &SearchHandler::set_query)
      .property("ItemsSource", &SearchHandler::items_source, &SearchHandler::set_items_source)
      .property("Placeholder", &SearchHandler::placeholder, &SearchHandler::set_placeholder);
}

}  // namespace platform::ui
