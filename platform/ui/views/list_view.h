#pragma once
// ListView: a row per item of its items source (any sequence; an observable collection is followed as
// it changes), shown by cells that its item template makes for the rows in view. Selecting a row raises
// ItemSelected; clearing the selection raises it again with no item. Pull-to-refresh sets the refreshing flag
// and runs the refresh command.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/binding/command.h"
#include "platform/ui/collections/observable_collection.h"
#include "platform/ui/values/enums.h"
#include "platform/ui/views/cells.h"
#include "platform/ui/views/detail/row_offsets.h"
#include "platform/ui/views/view.h"

namespace platform::ui {

class ListView final : public View {
  PLATFORM_RTTI_OBJECT(ListView)
 public:
  ListView();
  explicit ListView(ListViewCachingStrategy caching_strategy);
  ~ListView() override;

  ListViewCachingStrategy caching_strategy() const { return caching_strategy_; }
  LayoutOptions default_layout_options() const override { return LayoutOptions::FillAndExpand; }

  PLATFORM_UI_BINDABLE(rtti::Value, ItemsSource, items_source);
  PLATFORM_UI_BINDABLE(std::shared_ptr<DataTemplate>, ItemTemplate, item_template);
  PLATFORM_UI_BINDABLE(rtti::Value, SelectedItem, selected_item);
  PLATFORM_UI_BINDABLE(bool, IsPullToRefreshEnabled, is_pull_to_refresh_enabled);
  PLATFORM_UI_BINDABLE(std::shared_ptr<ICommand>, RefreshCommand, refresh_command);
  PLATFORM_UI_BINDABLE(bool, IsRefreshing, is_refreshing);
  PLATFORM_UI_BINDABLE(bool, HasUnevenRows, has_uneven_rows);
  // -1: the default row height (44), or each cell's own height with uneven rows.
  PLATFORM_UI_BINDABLE(std::int32_t, RowHeight, row_height);
  PLATFORM_UI_BINDABLE(SeparatorVisibility, SeparatorVisibility, separator_visibility);
  PLATFORM_UI_BINDABLE(ScrollBarVisibility, VerticalScrollBarVisibility, vertical_scroll_bar_visibility);
  PLATFORM_UI_BINDABLE(rtti::Value, Footer, footer);

  // The rows: the items of the items source. An observable collection is read where it keeps them, so
  // a list over many records holds no copy of them; any other sequence is kept as it was when set.
  const std::vector<rtti::Value>& items() const { return watched_ ? watched_->items() : snapshot_; }
  // The cells that exist: one for each row in view and a few rows either side, in row order; cells()[i]
  // shows row first_cell_row() + i. Scrolling hands cells that leave the view to rows that enter it
  // (with the recycling strategy; otherwise they are dropped and new ones made).
  const std::vector<std::shared_ptr<Cell>>& cells() const {
    ensure_cells();
    return cells_;
  }
  std::size_t first_cell_row() const {
    ensure_cells();
    return first_row_;
  }
  // The cell showing `row`, or null when that row has no cell now.
  std::shared_ptr<Cell> cell_for_row(std::size_t row) const;
  // The row `cell` shows, or -1.
  std::int32_t row_of(const Cell& cell) const;
  std::vector<std::shared_ptr<Element>> logical_children() const override;
  void invalidate_measure(Element& from) override;
  // The row of the selected item, or -1.
  std::int32_t selected_index() const;

  // Scrolling: the offset of the viewport's top into the rows (0 at the first row). Rows that were
  // never shown count at their estimated height until they are measured.
  double scroll_y() const { return scroll_y_; }
  double content_height() const { return offsets_.total(); }
  double viewport_height() const { return viewport_height_; }
  // Scrolls to `y`, kept within the rows; cells follow at once (no layout pass needed).
  void scroll_to(double y);
  // Scrolls so that `row` is in view, moving as little as needed; std::out_of_range for a bad row.
  void scroll_to_row(std::size_t row);
  // The rows the viewport shows (partly or wholly), as [first, last).
  std::pair<std::size_t, std::size_t> rows_in_view() const;

  // The user picked a row (heads call this); std::out_of_range for a bad index.
  void select_row(std::int32_t index);
  // The user pulled the list: when pull-to-refresh is on and the list is not refreshing already, sets
  // the refreshing flag, raises Refreshing and runs the refresh command. False when nothing happened.
  bool begin_refresh();
  void end_refresh();

  Event<SelectedItemChangedEventArgs> item_selected;
  Event<EventArgs> refreshing;

 protected:
  // A list takes the space it is given: it asks for its rows' height only when that fits the
  // constraint, and for little under an unbounded one (it fills and expands by default).
  Size measure_content(double width_constraint, double height_constraint) override;
  void arrange_content(const Rect& bounds) override;

 private:
  static void items_source_changed(BindableObject& bindable, const rtti::Value& old_value,
                                   const rtti::Value& new_value);
  static void row_shape_changed(BindableObject& bindable, const rtti::Value& old_value,
                                const rtti::Value& new_value);
  void watch_source();
  void collection_changed(const NotifyCollectionChangedEventArgs& args);
  // Follows one reported change; false when the report does not match the rows the list now reads.
  bool follow(const NotifyCollectionChangedEventArgs& args);
  // Takes the rows from the items source again; every cell gives up its row.
  void reload();
  // Rows were inserted at or removed from `row`: the cells below move with their rows.
  void rows_inserted(std::size_t row, std::size_t count);
  void rows_removed(std::size_t row, std::size_t count);
  void release_all_cells();
  void release(std::shared_ptr<Cell> cell);
  void drop_spare_cells();
  std::shared_ptr<Cell> make_cell(const rtti::Value& item);
  std::shared_ptr<Cell> cell_bound_to(const rtti::Value& item);
  double estimated_row_height() const;
  // The rows the list can show: between a collection's change and its report to this list (other
  // listeners run first), the collection and the row heights may differ in length.
  std::size_t row_count() const { return std::min(offsets_.size(), items().size()); }
  // Makes cells for the rows in view (and the margin), measures rows seen for the first time, and
  // places the cells once the list has bounds.
  void realize();
  void realize(std::vector<std::pair<std::size_t, std::shared_ptr<Cell>>> held);
  // Cells wait for the first layout, which knows how many rows fit: made before it, most would be
  // dropped at once. Asking for the cells earlier makes them for an assumed viewport.
  bool cells_wanted() const { return arranged_ || cells_asked_; }
  void ensure_cells() const;
  // Measures the rows in [first, last) seen for the first time at this width; true when a height changed.
  bool measure_new_rows(std::size_t first, std::size_t last);
  void place_cells();
  void rows_changed();

  ListViewCachingStrategy caching_strategy_ = ListViewCachingStrategy::RetainElement;
  std::vector<rtti::Value> snapshot_;
  detail::RowOffsets offsets_;
  std::vector<bool> measured_;
  double measured_width_ = -1.0;
  std::vector<std::shared_ptr<Cell>> cells_;
  std::size_t first_row_ = 0;
  std::vector<std::shared_ptr<Cell>> spare_cells_;
  double scroll_y_ = 0.0;
  double viewport_height_ = 0.0;
  double arranged_width_ = 0.0;
  bool arranged_ = false;
  bool cells_asked_ = false;
  bool rebinding_ = false;
  std::shared_ptr<ObservableCollectionBase> watched_;
  ScopedSubscription<NotifyCollectionChangedEventArgs> source_watch_;
};

}  // namespace platform::ui
