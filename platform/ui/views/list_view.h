#pragma once
// ListView: one cell per item of its items source (any sequence; an observable collection is followed as
// it changes), made by its item template. Selecting a row raises ItemSelected; clearing the selection
// raises it again with no item. Pull-to-refresh sets the refreshing flag and runs the refresh command.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/binding/command.h"
#include "platform/ui/collections/observable_collection.h"
#include "platform/ui/values/enums.h"
#include "platform/ui/views/cells.h"
#include "platform/ui/views/view.h"

namespace platform::ui {

class ListView final : public View {
  PLATFORM_RTTI_OBJECT(ListView)
 public:
  static const std::shared_ptr<BindableProperty> ItemsSourceProperty;
  static const std::shared_ptr<BindableProperty> ItemTemplateProperty;
  static const std::shared_ptr<BindableProperty> SelectedItemProperty;
  static const std::shared_ptr<BindableProperty> IsPullToRefreshEnabledProperty;
  static const std::shared_ptr<BindableProperty> RefreshCommandProperty;
  static const std::shared_ptr<BindableProperty> IsRefreshingProperty;
  static const std::shared_ptr<BindableProperty> HasUnevenRowsProperty;
  static const std::shared_ptr<BindableProperty> RowHeightProperty;
  static const std::shared_ptr<BindableProperty> SeparatorVisibilityProperty;
  static const std::shared_ptr<BindableProperty> FooterProperty;
  static const std::shared_ptr<BindableProperty> VerticalScrollBarVisibilityProperty;

  ListView();
  explicit ListView(ListViewCachingStrategy caching_strategy);
  ~ListView() override;

  ListViewCachingStrategy caching_strategy() const { return caching_strategy_; }

  rtti::Value items_source() const { return get_value(*ItemsSourceProperty); }
  void set_items_source(rtti::Value value) { set_value(ItemsSourceProperty, std::move(value)); }
  std::shared_ptr<DataTemplate> item_template() const {
    return get<std::shared_ptr<DataTemplate>>(*ItemTemplateProperty);
  }
  void set_item_template(std::shared_ptr<DataTemplate> value) {
    set_value(ItemTemplateProperty, std::move(value));
  }
  rtti::Value selected_item() const { return get_value(*SelectedItemProperty); }
  void set_selected_item(rtti::Value value) { set_value(SelectedItemProperty, std::move(value)); }
  bool is_pull_to_refresh_enabled() const { return get<bool>(*IsPullToRefreshEnabledProperty); }
  void set_is_pull_to_refresh_enabled(bool value) { set_value(IsPullToRefreshEnabledProperty, value); }
  std::shared_ptr<ICommand> refresh_command() const {
    return get<std::shared_ptr<ICommand>>(*RefreshCommandProperty);
  }
  void set_refresh_command(std::shared_ptr<ICommand> value) {
    set_value(RefreshCommandProperty, std::move(value));
  }
  bool is_refreshing() const { return get<bool>(*IsRefreshingProperty); }
  void set_is_refreshing(bool value) { set_value(IsRefreshingProperty, value); }
  bool has_uneven_rows() const { return get<bool>(*HasUnevenRowsProperty); }
  void set_has_uneven_rows(bool value) { set_value(HasUnevenRowsProperty, value); }
  // -1: the default row height (44), or each cell's own height with uneven rows.
  std::int32_t row_height() const { return get<std::int32_t>(*RowHeightProperty); }
  void set_row_height(std::int32_t value) { set_value(RowHeightProperty, value); }
  SeparatorVisibility separator_visibility() const {
    return get<SeparatorVisibility>(*SeparatorVisibilityProperty);
  }
  void set_separator_visibility(SeparatorVisibility value) { set_value(SeparatorVisibilityProperty, value); }
  ScrollBarVisibility vertical_scroll_bar_visibility() const {
    return get<ScrollBarVisibility>(*VerticalScrollBarVisibilityProperty);
  }
  void set_vertical_scroll_bar_visibility(ScrollBarVisibility value) {
    set_value(VerticalScrollBarVisibilityProperty, value);
  }
  rtti::Value footer() const { return get_value(*FooterProperty); }
  void set_footer(rtti::Value value) { set_value(FooterProperty, std::move(value)); }

  // The rows: the items of the items source as last seen, and one cell per item.
  const std::vector<rtti::Value>& items() const { return items_; }
  const std::vector<std::shared_ptr<Cell>>& cells() const { return cells_; }
  std::vector<std::shared_ptr<Element>> logical_children() const override;
  // The row of the selected item, or -1.
  std::int32_t selected_index() const;

  // The user picked a row (heads call this); std::out_of_range for a bad index.
  void select_row(std::int32_t index);
  // The user pulled the list: when pull-to-refresh is on and the list is not refreshing already, sets
  // the refreshing flag, raises Refreshing and runs the refresh command. False when nothing happened.
  bool begin_refresh();
  void end_refresh();

  Event<SelectedItemChangedEventArgs> item_selected;
  Event<EventArgs> refreshing;

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
  void arrange_content(const Rect& bounds) override;

 private:
  static void items_source_changed(BindableObject& bindable, const rtti::Value& old_value,
                                   const rtti::Value& new_value);
  void watch_source();
  void collection_changed(const NotifyCollectionChangedEventArgs& args);
  void rebuild(bool reuse_cells);
  std::shared_ptr<Cell> make_cell(const rtti::Value& item, std::shared_ptr<Cell> reuse);
  void detach_cell(const std::shared_ptr<Cell>& cell);
  std::vector<double> row_heights(double width);

  ListViewCachingStrategy caching_strategy_ = ListViewCachingStrategy::RetainElement;
  std::vector<rtti::Value> items_;
  std::vector<std::shared_ptr<Cell>> cells_;
  std::shared_ptr<ObservableCollectionBase> watched_;
  ScopedSubscription<NotifyCollectionChangedEventArgs> source_watch_;
};

}  // namespace platform::ui
