#include "platform/ui/views/list_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/log.h"
#include "platform/ui/binding/binding.h"
#include "platform/ui/core/names.h"
#include "platform/ui/views/text_views.h"

namespace platform::ui {
namespace {

constexpr double kDefaultRowHeight = 44.0;
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

}  // namespace

const std::shared_ptr<BindableProperty> ListView::ItemsSourceProperty = BindableProperty::create(
    "ItemsSource", rtti::type_of<rtti::Object>(), rtti::type_of<ListView>(), rtti::Value(),
    BindablePropertyOptions().with_changed(&ListView::items_source_changed));
const std::shared_ptr<BindableProperty> ListView::ItemTemplateProperty =
    BindableProperty::create<std::shared_ptr<DataTemplate>, ListView>(
        "ItemTemplate", nullptr,
        BindablePropertyOptions().with_changed(
            [](BindableObject& bindable, const rtti::Value&, const rtti::Value&) {
              static_cast<ListView&>(bindable).rebuild(false);
            }));
const std::shared_ptr<BindableProperty> ListView::SelectedItemProperty = BindableProperty::create(
    "SelectedItem", rtti::type_of<rtti::Object>(), rtti::type_of<ListView>(), rtti::Value(),
    BindablePropertyOptions()
        .with_mode(BindingMode::OneWayToSource)
        .with_changed([](BindableObject& bindable, const rtti::Value&, const rtti::Value& new_value) {
          auto& list = static_cast<ListView&>(bindable);
          list.item_selected.raise(list, SelectedItemChangedEventArgs(new_value, list.selected_index()));
        }));
const std::shared_ptr<BindableProperty> ListView::IsPullToRefreshEnabledProperty =
    BindableProperty::create<bool, ListView>("IsPullToRefreshEnabled", false);
const std::shared_ptr<BindableProperty> ListView::RefreshCommandProperty =
    BindableProperty::create<std::shared_ptr<ICommand>, ListView>("RefreshCommand", nullptr);
const std::shared_ptr<BindableProperty> ListView::IsRefreshingProperty =
    BindableProperty::create<bool, ListView>("IsRefreshing", false,
                                             BindablePropertyOptions().with_mode(BindingMode::TwoWay));
const std::shared_ptr<BindableProperty> ListView::HasUnevenRowsProperty =
    BindableProperty::create<bool, ListView>("HasUnevenRows", false);
const std::shared_ptr<BindableProperty> ListView::RowHeightProperty =
    BindableProperty::create<std::int32_t, ListView>("RowHeight", -1);
const std::shared_ptr<BindableProperty> ListView::SeparatorVisibilityProperty =
    BindableProperty::create<SeparatorVisibility, ListView>("SeparatorVisibility",
                                                            SeparatorVisibility::Default);
const std::shared_ptr<BindableProperty> ListView::FooterProperty = BindableProperty::create(
    "Footer", rtti::type_of<rtti::Object>(), rtti::type_of<ListView>(), rtti::Value());
const std::shared_ptr<BindableProperty> ListView::VerticalScrollBarVisibilityProperty =
    BindableProperty::create<ScrollBarVisibility, ListView>("VerticalScrollBarVisibility",
                                                            ScrollBarVisibility::Default);

ListView::ListView() = default;
ListView::ListView(ListViewCachingStrategy caching_strategy) : caching_strategy_(caching_strategy) {}

ListView::~ListView() {
  for (const auto& cell : cells_) {
    detach_cell(cell);
  }
}

void ListView::items_source_changed(BindableObject& bindable, const rtti::Value&, const rtti::Value&) {
  auto& list = static_cast<ListView&>(bindable);
  list.watch_source();
  list.rebuild(list.caching_strategy_ == ListViewCachingStrategy::RecycleElement);
}

void ListView::watch_source() {
  source_watch_.reset();
  watched_ = std::dynamic_pointer_cast<ObservableCollectionBase>(items_source().object());
  if (watched_) {
    source_watch_ = ScopedSubscription<NotifyCollectionChangedEventArgs>(
        watched_->collection_changed,
        [this](rtti::Object&, const NotifyCollectionChangedEventArgs& args) { collection_changed(args); });
  }
}

void ListView::collection_changed(const NotifyCollectionChangedEventArgs& args) {
  switch (args.action()) {
    case NotifyCollectionChangedAction::Add: {
      auto index = static_cast<std::size_t>(
          std::clamp<std::int32_t>(args.new_starting_index(), 0, static_cast<std::int32_t>(items_.size())));
      for (const auto& item : args.new_items()) {
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
        cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(index), make_cell(item, nullptr));
        ++index;
      }
      break;
    }
    case NotifyCollectionChangedAction::Remove: {
      auto index = static_cast<std::size_t>(args.old_starting_index());
      for (std::size_t n = 0; n < args.old_items().size() && index < items_.size(); ++n) {
        detach_cell(cells_[index]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(index));
      }
      break;
    }
    case NotifyCollectionChangedAction::Replace: {
      auto index = static_cast<std::size_t>(args.new_starting_index());
      if (index < items_.size() && !args.new_items().empty()) {
        items_[index] = args.new_items().front();
        cells_[index] = make_cell(items_[index], cells_[index]);
      }
      break;
    }
    case NotifyCollectionChangedAction::Move:
    case NotifyCollectionChangedAction::Reset:
      rebuild(caching_strategy_ == ListViewCachingStrategy::RecycleElement);
      break;
  }
  on_property_changed("Items");
}

void ListView::rebuild(bool reuse_cells) {
  auto source = items_source();
  items_ = source ? rtti::items_of(source).value_or(std::vector<rtti::Value>{}) : std::vector<rtti::Value>{};
  if (source && !rtti::items_of(source)) {
    log::warning("list view: the items source '" + source.type()->full_name() + "' is not a sequence");
  }
  std::vector<std::shared_ptr<Cell>> old_cells;
  old_cells.swap(cells_);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    std::shared_ptr<Cell> reuse = reuse_cells && i < old_cells.size() ? old_cells[i] : nullptr;
    cells_.push_back(make_cell(items_[i], reuse));
  }
  for (std::size_t i = reuse_cells ? items_.size() : 0; i < old_cells.size(); ++i) {
    detach_cell(old_cells[i]);
  }
  on_property_changed("Items");
}

std::shared_ptr<Cell> ListView::make_cell(const rtti::Value& item, std::shared_ptr<Cell> reuse) {
  if (reuse) {
    reuse->set_binding_context(item);
    return reuse;
  }
  std::shared_ptr<Cell> cell;
  if (auto templ = item_template()) {
    auto content = templ->create_content();
    cell = std::dynamic_pointer_cast<Cell>(content);
    if (!cell) {
      auto view_cell = std::make_shared<ViewCell>();
      auto view = std::dynamic_pointer_cast<View>(content);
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

void ListView::detach_cell(const std::shared_ptr<Cell>& cell) {
  if (cell && cell->real_parent() == this) {
    cell->set_parent(nullptr);
  }
}

std::vector<std::shared_ptr<Element>> ListView::logical_children() const {
  return {cells_.begin(), cells_.end()};
}

std::int32_t ListView::selected_index() const {
  auto selected = selected_item();
  if (!selected) {
    return -1;
  }
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == selected) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

void ListView::select_row(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
    throw std::out_of_range("the list has no row " + std::to_string(index));
  }
  set_value_core(SelectedItemProperty, items_[static_cast<std::size_t>(index)], false, true);
}

bool ListView::begin_refresh() {
  if (!is_pull_to_refresh_enabled() || is_refreshing()) {
    return false;
  }
  set_value_core(IsRefreshingProperty, true, false, true);
  refreshing.raise(*this, EventArgs());
  try_execute(refresh_command(), rtti::Value());
  return true;
}

void ListView::end_refresh() {
  set_value_core(IsRefreshingProperty, false, false, true);
}

std::vector<double> ListView::row_heights(double width) {
  std::vector<double> heights;
  double fixed = row_height() > 0 ? static_cast<double>(row_height()) : kDefaultRowHeight;
  for (const auto& cell : cells_) {
    double height = fixed;
    if (has_uneven_rows()) {
      auto* view_cell = dynamic_cast<ViewCell*>(cell.get());
      if (view_cell != nullptr && view_cell->view()) {
        double measured = measure_with_margin(*view_cell->view(), width, kUnbounded).height;
        height = measured > 0.0 ? measured : fixed;
      }
    }
    heights.push_back(height);
  }
  return heights;
}

Size ListView::measure_content(double width_constraint, double height_constraint) {
  double width = std::isfinite(width_constraint) ? width_constraint : 0.0;
  double total = 0.0;
  for (double height : row_heights(width)) {
    total += height;
  }
  return {width, std::min(total, height_constraint)};
}

void ListView::arrange_content(const Rect& bounds) {
  auto heights = row_heights(bounds.width);
  double y = bounds.y;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (auto* view_cell = dynamic_cast<ViewCell*>(cells_[i].get());
        view_cell != nullptr && view_cell->view()) {
      place_in_slot(*view_cell->view(), {bounds.x, y, bounds.width, heights[i]});
    }
    y += heights[i];
  }
}

PLATFORM_UI_REGISTER(ListView) {
  type.base<View>()
      .constructor()
      .constructor_with<ListViewCachingStrategy>()
      .static_field("ItemsSourceProperty", &ListView::ItemsSourceProperty)
      .static_field("ItemTemplateProperty", &ListView::ItemTemplateProperty)
      .static_field("SelectedItemProperty", &ListView::SelectedItemProperty)
      .static_field("IsPullToRefreshEnabledProperty", &ListView::IsPullToRefreshEnabledProperty)
      .static_field("RefreshCommandProperty", &ListView::RefreshCommandProperty)
      .static_field("IsRefreshingProperty", &ListView::IsRefreshingProperty)
      .static_field("HasUnevenRowsProperty", &ListView::HasUnevenRowsProperty)
      .static_field("RowHeightProperty", &ListView::RowHeightProperty)
      .static_field("SeparatorVisibilityProperty", &ListView::SeparatorVisibilityProperty)
      .static_field("FooterProperty", &ListView::FooterProperty)
      .static_field("VerticalScrollBarVisibilityProperty", &ListView::VerticalScrollBarVisibilityProperty)
      .property("CachingStrategy", &ListView::caching_strategy)
      .property("ItemsSource", &ListView::items_source, &ListView::set_items_source)
      .property("ItemTemplate", &ListView::item_template, &ListView::set_item_template)
      .property("SelectedItem", &ListView::selected_item, &ListView::set_selected_item)
      .property("IsPullToRefreshEnabled", &ListView::is_pull_to_refresh_enabled,
                &ListView::set_is_pull_to_refresh_enabled)
      .property("RefreshCommand", &ListView::refresh_command, &ListView::set_refresh_command)
      .property("IsRefreshing", &ListView::is_refreshing, &ListView::set_is_refreshing)
      .property("HasUnevenRows", &ListView::has_uneven_rows, &ListView::set_has_uneven_rows)
      .property("RowHeight", &ListView::row_height, &ListView::set_row_height)
      .property("SeparatorVisibility", &ListView::separator_visibility, &ListView::set_separator_visibility)
      .property("Footer", &ListView::footer, &ListView::set_footer)
      .property("VerticalScrollBarVisibility", &ListView::vertical_scroll_bar_visibility,
                &ListView::set_vertical_scroll_bar_visibility)
      .property("Cells", [](const ListView& list) { return list.cells(); })
      .method("BeginRefresh", [](ListView& list) { list.begin_refresh(); })
      .method("EndRefresh", &ListView::end_refresh);
}

}  // namespace platform::ui
