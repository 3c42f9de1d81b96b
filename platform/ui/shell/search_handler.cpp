/*
 * Turns changes of the query property into calls of a virtual hook that a subclass overrides.
 * input_query writes the property, and the property's changed callback, query_changed, passes the
 * old and new texts to on_query_changed.
 */
#include "platform/ui/shell/search_handler.h"

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/core/value_conversion.h"

namespace platform::ui {

// Static because one property object is shared between handlers; the handler that changed arrives
// as bindable and is cast back to reach its virtual hook.
void SearchHandler::query_changed(BindableObject& bindable, const rtti::Value& old_value,
                                  const rtti::Value& new_value) {
  static_cast<SearchHandler&>(bindable).on_query_changed(text_of(old_value), text_of(new_value));
}

const BindablePropertyPtr SearchHandler::QueryProperty = bindable<SearchHandler, std::string>(
    "Query", std::string(),
    BindablePropertyOptions().with_mode(BindingMode::TwoWay).with_changed(&SearchHandler::query_changed));
const BindablePropertyPtr SearchHandler::ItemsSourceProperty =
    bindable<SearchHandler, rtti::Value>("ItemsSource", rtti::Value());
const BindablePropertyPtr SearchHandler::PlaceholderProperty =
    bindable<SearchHandler, std::string>("Placeholder", std::string());

void SearchHandler::input_query(std::string value) {
  set_value_core(QueryProperty, std::move(value), false, true);
}

void SearchHandler::on_query_changed(const std::string&, const std::string&) {}
void SearchHandler::on_item_selected(const rtti::Value&) {}

PLATFORM_UI_REGISTER(SearchHandler) {
  type.base<Element>().constructor();
}

}  // namespace platform::ui
