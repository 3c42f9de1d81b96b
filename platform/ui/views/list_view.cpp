/*
 * Shows a long sequence of items with cells only for the rows near the viewport. Row heights live
 * in offsets_ and start as estimates; measured_ marks the rows whose real height has been taken,
 * and cells_ is one unbroken run of rows that starts at first_row_. Source changes, scrolling and
 * layout lead to realize, which picks the rows, keeps or makes their cells, measures them and
 * places them. offsets_ and measured_ must have one entry per item before realize runs, since it
 * indexes both by row.
 */
#include "platform/ui/views/list_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/log.h"
#include "platform/ui/binding/binding.h"
#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/views/text_views.h"

namespace platform::ui {
namespace {

constexpr double kDefaultRowHeight = 44.0;
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
// What a list asks for under an unbounded height: it fills and expands into the space left instead.
constexpr double kUnboundedRequest = 40.0;
// The viewport assumed before the first layout, so cells exist for a list not yet on screen.
constexpr double kInitialViewport = 1024.0;
// Rows kept as cells beyond each edge of the viewport, so a small scroll finds them ready.
constexpr std::size_t kMarginRows = 2;
constexpr int kRealizeRounds = 4;

}  // namespace

const BindablePropertyPtr ListView::ItemsSourceProperty = bindable<ListView, rtti::Value>(
    "ItemsSource", rtti::Value(), BindablePropertyOptions().with_changed(&ListView::items_source_changed));
const BindablePropertyPtr ListView::ItemTemplateProperty = bindable<ListView, std::shared_ptr<DataTemplate>>(
    "ItemTemplate", nullptr,
    BindablePropertyOptions().with_changed(
        [](BindableObject& bindable, const rtti::Value&, const rtti::Value&) {
          auto& list = static_cast<ListView&>(bindable);
          // Under RecycleElement, releasing only moves the cells to the spares, so the spares are
          // dropped afterwards. In the other order, cells of the old template would be taken up
          // again for new rows.
          list.release_all_cells();
          list.drop_spare_cells();
          list.rows_changed();
        }));
const BindablePropertyPtr ListView::SelectedItemProperty = bindable<ListView, rtti::Value>(
    "SelectedItem", rtti::Value(),
    BindablePropertyOptions()
        .with_mode(BindingMode::OneWayToSource)
        .with_changed([](BindableObject& bindable, const rtti::Value&, const rtti::Value& new_value) {
          auto& list = static_cast<ListView&>(bindable);
          list.item_selected.raise(list, SelectedItemChangedEventArgs(new_value, list.selected_index()));
        }));
const BindablePropertyPtr ListView::IsPullToRefreshEnabledProperty =
    bindable<ListView, bool>("IsPullToRefreshEnabled", false);
const BindablePropertyPtr ListView::RefreshCommandProperty =
    bindable<ListView, std::shared_ptr<ICommand>>("RefreshCommand", nullptr);
const BindablePropertyPtr ListView::IsRefreshingProperty =
    bindable<ListView, bool>("IsRefreshing", false, BindablePropertyOptions().with_mode(BindingMode::TwoWay));
// A change here or to RowHeight discards the measured heights through rows_changed, but the cells
// stay with their rows because the items are the same.
const BindablePropertyPtr ListView::HasUnevenRowsProperty = bindable<ListView, bool>(
    "HasUnevenRows", false, BindablePropertyOptions().with_changed(&ListView::row_shape_changed));
const BindablePropertyPtr ListView::RowHeightProperty = bindable<ListView, std::int32_t>(
    "RowHeight", -1, BindablePropertyOptions().with_changed(&ListView::row_shape_changed));
const BindablePropertyPtr ListView::SeparatorVisibilityProperty =
    bindable<ListView, SeparatorVisibility>("SeparatorVisibility", SeparatorVisibility::Default);
const BindablePropertyPtr ListView::FooterProperty = bindable<ListView, rtti::Value>("Footer", rtti::Value());
const BindablePropertyPtr ListView::VerticalScrollBarVisibilityProperty =
    bindable<ListView, ScrollBarVisibility>("VerticalScrollBarVisibility", ScrollBarVisibility::Default);

ListView::ListView() = default;
ListView::ListView(ListViewCachingStrategy caching_strategy) : caching_strategy_(caching_strategy) {}

ListView::~ListView() {
  // Cells can outlive the list through other owners, so their parent links are cleared here.
  // Recycled cells still have the list as parent after the release, and drop_spare_cells clears
  // those.
  release_all_cells();
  drop_spare_cells();
}

void ListView::drop_spare_cells() {
  for (const auto& cell : spare_cells_) {
    if (cell->real_parent() == this) {
      cell->set_parent(nullptr);
    }
  }
  spare_cells_.clear();
}

void ListView::row_shape_changed(BindableObject& bindable, const rtti::Value&, const rtti::Value&) {
  static_cast<ListView&>(bindable).rows_changed();
}

void ListView::items_source_changed(BindableObject& bindable, const rtti::Value&, const rtti::Value&) {
  auto& list = static_cast<ListView&>(bindable);
  // This comes before reload, which looks at watched_ to decide whether to read the collection
  // directly or to take a snapshot.
  list.watch_source();
  list.scroll_y_ = 0.0;
  list.reload();
}

void ListView::watch_source() {
  // The old subscription ends while watched_ still holds the old collection. A source that is not
  // observable leaves watched_ null, and later changes inside it are not followed.
  source_watch_.reset();
  watched_ = std::dynamic_pointer_cast<ObservableCollectionBase>(items_source().object());
  if (watched_) {
    source_watch_ = ScopedSubscription<NotifyCollectionChangedEventArgs>(
        watched_->collection_changed,
        [this](rtti::Object&, const NotifyCollectionChangedEventArgs& args) { collection_changed(args); });
  }
}

void ListView::collection_changed(const NotifyCollectionChangedEventArgs& args) {
  // The collection changed before it reported the change: the rows already read the new items, and the
  // list brings its row heights and cells along. A report that does not fit (a listener before this one
  // changed the collection again, say) makes the list take all its rows again rather than guess.
  if (!follow(args) || offsets_.size() != items().size()) {
    reload();
    return;
  }
  on_property_changed("Items");
}

// Applies one reported change to the rows, or returns false before touching anything so that
// collection_changed can reload. items() already has the new count while offsets_ has the old one:
// with 10 rows, an Add of 2 fits only if items() now has 12.
bool ListView::follow(const NotifyCollectionChangedEventArgs& args) {
  const std::size_t rows = offsets_.size();
  switch (args.action()) {
    case NotifyCollectionChangedAction::Add: {
      auto row = static_cast<std::size_t>(std::max(args.new_starting_index(), 0));
      std::size_t count = args.new_items().size();
      if (row > rows || rows + count != items().size()) {
        return false;
      }
      rows_inserted(row, count);
      return true;
    }
    case NotifyCollectionChangedAction::Remove: {
      auto row = static_cast<std::size_t>(std::max(args.old_starting_index(), 0));
      std::size_t count = args.old_items().size();
      if (row + count > rows || rows - count != items().size()) {
        return false;
      }
      rows_removed(row, count);
      return true;
    }
    case NotifyCollectionChangedAction::Replace: {
      auto row = static_cast<std::size_t>(std::max(args.new_starting_index(), 0));
      if (row >= rows || args.new_items().size() != 1 || rows != items().size()) {
        return false;
      }
      // The new item may need another height, so the row goes back to the estimate. Its cell, if
      // there is one, is bound again rather than replaced, and realize then measures it where rows
      // are uneven.
      measured_[row] = false;
      offsets_.set_height(row, estimated_row_height());
      if (auto cell = cell_for_row(row)) {
        cell->set_binding_context(items()[row]);
      }
      realize();
      return true;
    }
    // Neither action is followed row by row: returning false makes the list reload.
    case NotifyCollectionChangedAction::Move:
    case NotifyCollectionChangedAction::Reset:
      return false;
  }
  return false;
}

void ListView::reload() {
  snapshot_.clear();
  if (!watched_) {
    auto source = items_source();
    // No source gives an empty list without a warning; a source that is not a sequence also gives
    // an empty list, but logs one.
    auto listed = source ? rtti::items_of(source) : std::optional<std::vector<rtti::Value>>();
    if (source && !listed) {
      log::warning("list view: the items source '" + source.type()->full_name() + "' is not a sequence");
    }
    snapshot_ = listed.value_or(std::vector<rtti::Value>{});
  }
  // realize keeps a cell with its row number and does not bind it again, so cells left here would
  // go on showing the old items.
  release_all_cells();
  rows_changed();
  on_property_changed("Items");
}

// Forgets all heights and sizes both per-row stores to the current items before realize reads
// them. The scroll position is kept, and realize clamps it to the new total.
void ListView::rows_changed() {
  offsets_.reset(items().size(), estimated_row_height());
  measured_.assign(items().size(), false);
  realize();
}

void ListView::rows_inserted(std::size_t row, std::size_t count) {
  offsets_.insert(row, count, estimated_row_height());
  measured_.insert(measured_.begin() + static_cast<std::ptrdiff_t>(row), count, false);
  // Rows added below the cells of a list that already has rows past its cells (a load appending its
  // records) change no cell and move none: nothing to make or place.
  std::size_t cells_end = first_row_ + cells_.size();
  // items().size() - count is the old row count. With 100 rows and cells for rows 0 to 9,
  // appending 20 rows returns here, as 10 is less than 100. When the cells reach the last old row
  // there may be room in view for new ones, so the work goes on.
  if (row >= cells_end && cells_end < items().size() - count) {
    return;
  }
  std::vector<std::pair<std::size_t, std::shared_ptr<Cell>>> held;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    std::size_t shown = first_row_ + i;
    // Cells at or below the insertion point move down with their items: after 2 rows are inserted
    // at row 4, the cell of row 4 belongs to row 6, and realize fills rows 4 and 5.
    held.emplace_back(shown >= row ? shown + count : shown, std::move(cells_[i]));
  }
  cells_.clear();
  realize(std::move(held));
}

void ListView::rows_removed(std::size_t row, std::size_t count) {
  // RowOffsets has no removal, so the remaining heights are collected and its tree is built again.
  // This keeps the heights already measured for the other rows.
  std::vector<double> heights;
  heights.reserve(offsets_.size() - count);
  for (std::size_t i = 0; i < offsets_.size(); ++i) {
    if (i < row || i >= row + count) {
      heights.push_back(offsets_.height(i));
    }
  }
  offsets_.assign(std::move(heights));
  measured_.erase(measured_.begin() + static_cast<std::ptrdiff_t>(row),
                  measured_.begin() + static_cast<std::ptrdiff_t>(row + count));
  std::vector<std::pair<std::size_t, std::shared_ptr<Cell>>> held;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    std::size_t shown = first_row_ + i;
    if (shown >= row && shown < row + count) {
      release(std::move(cells_[i]));
    } else {
      // Cells after the gap move up with their items: with rows 3 and 4 removed, the cell of row 6
      // becomes that of row 4.
      held.emplace_back(shown >= row + count ? shown - count : shown, std::move(cells_[i]));
    }
  }
  cells_.clear();
  realize(std::move(held));
}

void ListView::release_all_cells() {
  for (auto& cell : cells_) {
    release(std::move(cell));
  }
  cells_.clear();
  first_row_ = 0;
}

void ListView::release(std::shared_ptr<Cell> cell) {
  if (!cell) {
    return;
  }
  // A recycled cell keeps the list as its parent and its old item as context until cell_bound_to
  // gives it a new one. Any other cell is detached, unless something else has become its parent.
  if (caching_strategy_ == ListViewCachingStrategy::RecycleElement) {
    spare_cells_.push_back(std::move(cell));
  } else if (cell->real_parent() == this) {
    cell->set_parent(nullptr);
  }
}

std::shared_ptr<Cell> ListView::cell_bound_to(const rtti::Value& item) {
  if (!spare_cells_.empty()) {
    auto cell = std::move(spare_cells_.back());
    spare_cells_.pop_back();
    // A row's height stays known when a recycled cell takes it up.
    rebinding_ = true;
    cell->set_binding_context(item);
    rebinding_ = false;
    return cell;
  }
  return make_cell(item);
}

void ListView::invalidate_measure(Element& from) {
  if (auto* cell = rtti::object_cast<Cell>(&from); cell != nullptr && !rebinding_) {
    // The row's content changed: measure its height again when it is next laid out.
    if (auto row = row_of(*cell); row >= 0) {
      measured_[static_cast<std::size_t>(row)] = false;
    }
  }
  // The base class is told in every case; rebinding_ only holds back the reset of the row's
  // measured mark.
  View::invalidate_measure(from);
}

std::shared_ptr<Cell> ListView::make_cell(const rtti::Value& item) {
  std::shared_ptr<Cell> cell;
  if (auto templ = item_template()) {
    auto content = templ->create_content();
    cell = std::dynamic_pointer_cast<Cell>(content);
    if (!cell) {
      auto view_cell = std::make_shared<ViewCell>();
      auto view = std::dynamic_pointer_cast<View>(content);
      // Content that is neither a cell nor a view ends in the exception, and so does a template
      // that returned null.
      if (!view) {
        throw InvalidOperationError("a list's item template must make a cell or a view");
      }
      view_cell->set_view(view);
      cell = view_cell;
    }
  } else {
    // Without a template a row shows the item's text form.
    auto view_cell = std::make_shared<ViewCell>();
    auto label = std::make_shared<Label>();
    label->set_binding(Label::TextProperty, Binding::create("."));
    view_cell->set_view(label);
    cell = view_cell;
  }
  // The row's item first, so the cell's bindings never resolve against the list's own context.
  cell->set_binding_context(item);
  cell->set_parent(this);
  return cell;
}

// Only a positive RowHeight counts; 0 and the default of -1 both give 44. Where rows are not
// uneven this is the final height, not just a first guess.
double ListView::estimated_row_height() const {
  return row_height() > 0 ? static_cast<double>(row_height()) : kDefaultRowHeight;
}

// Passes the present cells on under their own row numbers, for callers whose rows kept their
// places. rows_inserted and rows_removed renumber the cells themselves and call the other
// overload.
void ListView::realize() {
  std::vector<std::pair<std::size_t, std::shared_ptr<Cell>>> held;
  held.reserve(cells_.size());
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    held.emplace_back(first_row_ + i, std::move(cells_[i]));
  }
  cells_.clear();
  realize(std::move(held));
}

void ListView::ensure_cells() const {
  if (!cells_wanted()) {
    // The list is not const where it was made: only its answers are.
    auto& self = const_cast<ListView&>(*this);
    self.cells_asked_ = true;
    self.realize();
  }
}

// Each held cell must come with the number of the row whose item it is bound to, because a cell
// that stays is not bound again.
void ListView::realize(std::vector<std::pair<std::size_t, std::shared_ptr<Cell>>> held) {
  if (!cells_wanted()) {
    return;  // no cell was made yet, so none is held
  }
  std::size_t count = row_count();
  // Rows measured for the first time may change what fits; a few rounds settle it.
  for (int round = 0; round < kRealizeRounds; ++round) {
    double view = arranged_ ? viewport_height_ : kInitialViewport;
    // The last row stops at the bottom of the viewport: a total of 2000 with a view of 600 allows
    // 0 to 1400. The inner maximum keeps the upper limit from going below zero when all the rows
    // fit, which std::clamp requires.
    scroll_y_ = std::clamp(scroll_y_, 0.0, std::max(0.0, offsets_.total() - view));
    std::size_t first = 0;
    std::size_t last = 0;
    if (count > 0) {
      // With 100 rows of 44, a view of 600 and a scroll of 440, rows 10 and 23 cover the two
      // edges. The end is exclusive, so last is 24, and the margins widen the range to 8 up to 26.
      first = offsets_.row_at(scroll_y_);
      last = offsets_.row_at(scroll_y_ + view) + 1;
      first = first > kMarginRows ? first - kMarginRows : 0;
      last = std::min(count, last + kMarginRows);
      first = std::min(first, last);
    }
    std::vector<std::shared_ptr<Cell>> next(last - first);
    // Cells outside the range are released before the missing ones are made, so with
    // RecycleElement a cell that scrolls out at one edge can serve the row that comes in at the
    // other.
    for (auto& [row, cell] : held) {
      if (row >= first && row < last && !next[row - first]) {
        next[row - first] = std::move(cell);
      } else {
        release(std::move(cell));
      }
    }
    for (std::size_t row = first; row < last; ++row) {
      if (!next[row - first]) {
        next[row - first] = cell_bound_to(items()[row]);
      }
    }
    // measure_new_rows finds the views through cells_, and row_of adds first_row_, so both are set
    // before measuring.
    cells_ = std::move(next);
    first_row_ = first;
    held.clear();
    if (!measure_new_rows(first, last)) {
      break;
    }
    // A changed height moves the rows below it, so the range is worked out again with the same
    // cells. At scroll 0 with a view of 600, estimates of 44 give 16 cells; if all of them measure
    // 100, the next round needs 9 and releases the rest.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      held.emplace_back(first_row_ + i, std::move(cells_[i]));
    }
    cells_.clear();
  }
  for (auto& [row, cell] : held) {
    (void)row;
    release(std::move(cell));
  }
  if (arranged_) {
    place_cells();
  }
}

// Returns whether a height really changed, which is what makes realize go round again. Before the
// first layout there is no width to measure against, and even rows keep the estimate, so both
// cases answer false.
bool ListView::measure_new_rows(std::size_t first, std::size_t last) {
  if (!arranged_ || !has_uneven_rows()) {
    return false;
  }
  bool changed = false;
  for (std::size_t row = first; row < last; ++row) {
    if (measured_[row]) {
      continue;
    }
    // Marked before the checks below, so a cell without a view keeps its present height and is not
    // looked at again until the mark is cleared.
    measured_[row] = true;
    auto* view_cell = rtti::object_cast<ViewCell>(cells_[row - first].get());
    if (view_cell == nullptr || !view_cell->view()) {
      continue;
    }
    double measured = measure_with_margin(*view_cell->view(), arranged_width_, kUnbounded).height;
    // A row that measures 0 takes the estimate. Rows without height would all fit into the
    // viewport at once and each would need a cell.
    double height = measured > 0.0 ? measured : estimated_row_height();
    if (height != offsets_.height(row)) {
      offsets_.set_height(row, height);
      changed = true;
    }
  }
  return changed;
}

void ListView::place_cells() {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    auto* view_cell = rtti::object_cast<ViewCell>(cells_[i].get());
    if (view_cell == nullptr || !view_cell->view()) {
      continue;
    }
    std::size_t row = first_row_ + i;
    // Slots are relative to the viewport, not to the first row: row 10 of 44-high rows starts at
    // 440, so at a scroll of 450 its slot begins at -10.
    place_in_slot(*view_cell->view(),
                  {0.0, offsets_.top(row) - scroll_y_, arranged_width_, offsets_.height(row)});
  }
}

std::shared_ptr<Cell> ListView::cell_for_row(std::size_t row) const {
  ensure_cells();
  // The row is compared with first_row_ before the subtraction, which would wrap around for a
  // smaller unsigned value. A row that has no cell gives null.
  return row >= first_row_ && row - first_row_ < cells_.size() ? cells_[row - first_row_] : nullptr;
}

std::int32_t ListView::row_of(const Cell& cell) const {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (cells_[i].get() == &cell) {
      return static_cast<std::int32_t>(first_row_ + i);
    }
  }
  return -1;
}

std::vector<std::shared_ptr<Element>> ListView::logical_children() const {
  // The cells that exist: walks of the tree (contexts, resources) must not make them before the first
  // layout, and a cell made later takes both from the list when it joins.
  return {cells_.begin(), cells_.end()};
}

std::int32_t ListView::selected_index() const {
  auto selected = selected_item();
  if (!selected) {
    return -1;
  }
  // The search is by equality and stops at the first match: for items A, B, A, a selected A gives
  // 0, whichever of the two rows was chosen. It takes linear time.
  for (std::size_t i = 0; i < items().size(); ++i) {
    if (items()[i] == selected) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

void ListView::scroll_to(double y) {
  // Any position may be passed, as realize clamps it once cells are wanted.
  scroll_y_ = y;
  realize();
}

void ListView::scroll_to_row(std::size_t row) {
  if (row >= row_count()) {
    throw std::out_of_range("the list has no row " + std::to_string(row));
  }
  // Rows measured on the way may move the row: aim again until it stays in view.
  for (int round = 0; round < kRealizeRounds; ++round) {
    double view = arranged_ ? viewport_height_ : kInitialViewport;
    double top = offsets_.top(row);
    double bottom = top + offsets_.height(row);
    if (top < scroll_y_) {
      scroll_to(top);
    } else if (bottom > scroll_y_ + view && top > scroll_y_) {
      // A row below the view moves up just far enough: with a view of 600, a row from 2200 to 2244
      // scrolls to 1644. A row taller than the view, say 2200 to 3000, is aligned at its top
      // instead, and the test of top above then ends the loop.
      scroll_to(std::min(top, bottom - view));
    } else {
      return;
    }
  }
}

// Gives a range with an exclusive end and without the margin rows.
std::pair<std::size_t, std::size_t> ListView::rows_in_view() const {
  if (row_count() == 0) {
    return {0, 0};
  }
  double end = scroll_y_ + (arranged_ ? viewport_height_ : kInitialViewport);
  std::size_t last = offsets_.row_at(end);
  // A row that starts exactly at the lower edge is not in view: with rows of 100 and a view of 600
  // at scroll 0, row_at gives 6 and the range stays 0 to 6.
  if (offsets_.top(last) < end) {
    ++last;
  }
  last = std::min(last, row_count());
  return {std::min(offsets_.row_at(scroll_y_), last), last};
}

void ListView::select_row(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= items().size()) {
    throw std::out_of_range("the list has no row " + std::to_string(index));
  }
  // The event is not raised here: item_selected comes from the changed callback of SelectedItem.
  set_value_core(SelectedItemProperty, items()[static_cast<std::size_t>(index)], false, true);
}

bool ListView::begin_refresh() {
  if (!is_pull_to_refresh_enabled() || is_refreshing()) {
    return false;
  }
  // Set before the event, so a handler that calls end_refresh at once has the last word. While the
  // flag is true, another begin_refresh returns false and raises nothing.
  set_value_core(IsRefreshingProperty, true, false, true);
  refreshing.raise(*this, EventArgs());
  try_execute(refresh_command(), rtti::Value());
  return true;
}

void ListView::end_refresh() {
  set_value_core(IsRefreshingProperty, false, false, true);
}

Size ListView::measure_content(double width_constraint, double height_constraint) {
  double width = std::isfinite(width_constraint) ? width_constraint : 0.0;
  double wanted = std::isfinite(height_constraint) ? height_constraint : kUnboundedRequest;
  // The list asks for no more than its rows need: 3 rows of 44 ask for 132 under a limit of 600,
  // while 100 rows ask for 600, or for 40 when the height is unbounded.
  return {width, std::min(offsets_.total(), wanted)};
}

void ListView::arrange_content(const Rect& bounds) {
  if (arranged_ && bounds.width != arranged_width_) {
    // Row heights depend on the width: measure again as rows come into view. (Before the first
    // layout nothing was measured, so the estimates stand.)
    offsets_.reset(items().size(), estimated_row_height());
    measured_.assign(items().size(), false);
  }
  // realize reads these fields to choose the real viewport over the assumed one and to place the
  // cells, so they are set first. A change of height alone keeps the measured rows.
  arranged_width_ = bounds.width;
  arranged_ = true;
  viewport_height_ = bounds.height;
  realize();
}

// BeginRefresh drops the result of begin_refresh, so a caller by name is not told whether a
// refresh started.
PLATFORM_UI_REGISTER(ListView) {
  type.base<View>()
      .constructor()
      .constructor_with<ListViewCachingStrategy>()
      .property("CachingStrategy", &ListView::caching_strategy)
      .property("Cells", [](const ListView& list) { return list.cells(); })
      .method("BeginRefresh", [](ListView& list) { list.begin_refresh(); })
      .method("EndRefresh", &ListView::end_refresh);
}

}  // namespace platform::ui
