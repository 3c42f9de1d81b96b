#pragma once
// Grid: children in rows and columns. Row heights and column widths are absolute, sized to their
// content (auto) or shares of the space left (star); a grid without definitions has one star row and
// column. Children carry Row, Column, RowSpan and ColumnSpan as attached properties.

#include <cstdint>
#include <memory>

#include "platform/ui/bindable/bindable_object.h"
#include "platform/ui/collections/observable_collection.h"
#include "platform/ui/layouts/layout.h"
#include "platform/ui/values/grid_length.h"

namespace platform::ui {

class RowDefinition final : public BindableObject {
  PLATFORM_RTTI_OBJECT(RowDefinition)
 public:
  static const std::shared_ptr<BindableProperty> HeightProperty;
  RowDefinition() = default;
  explicit RowDefinition(GridLength height) { set_height(height); }
  GridLength height() const { return get<GridLength>(*HeightProperty); }
  void set_height(GridLength value) { set_value(HeightProperty, value); }
};

class ColumnDefinition final : public BindableObject {
  PLATFORM_RTTI_OBJECT(ColumnDefinition)
 public:
  static const std::shared_ptr<BindableProperty> WidthProperty;
  ColumnDefinition() = default;
  explicit ColumnDefinition(GridLength width) { set_width(width); }
  GridLength width() const { return get<GridLength>(*WidthProperty); }
  void set_width(GridLength value) { set_value(WidthProperty, value); }
};

class Grid : public Layout {
  PLATFORM_RTTI_OBJECT(Grid)
 public:
  static const std::shared_ptr<BindableProperty> RowProperty;
  static const std::shared_ptr<BindableProperty> ColumnProperty;
  static const std::shared_ptr<BindableProperty> RowSpanProperty;
  static const std::shared_ptr<BindableProperty> ColumnSpanProperty;
  static const std::shared_ptr<BindableProperty> RowSpacingProperty;
  static const std::shared_ptr<BindableProperty> ColumnSpacingProperty;

  Grid();
  ~Grid() override;

  static std::int32_t row(const BindableObject& view) { return view.get<std::int32_t>(*RowProperty); }
  static void set_row(BindableObject& view, std::int32_t value) { view.set_value(RowProperty, value); }
  static std::int32_t column(const BindableObject& view) { return view.get<std::int32_t>(*ColumnProperty); }
  static void set_column(BindableObject& view, std::int32_t value) { view.set_value(ColumnProperty, value); }
  static std::int32_t row_span(const BindableObject& view) {
    return view.get<std::int32_t>(*RowSpanProperty);
  }
  static void set_row_span(BindableObject& view, std::int32_t value) {
    view.set_value(RowSpanProperty, value);
  }
  static std::int32_t column_span(const BindableObject& view) {
    return view.get<std::int32_t>(*ColumnSpanProperty);
  }
  static void set_column_span(BindableObject& view, std::int32_t value) {
    view.set_value(ColumnSpanProperty, value);
  }

  // 6 unless set.
  double row_spacing() const { return get<double>(*RowSpacingProperty); }
  void set_row_spacing(double value) { set_value(RowSpacingProperty, value); }
  double column_spacing() const { return get<double>(*ColumnSpacingProperty); }
  void set_column_spacing(double value) { set_value(ColumnSpacingProperty, value); }

  ObservableCollection<RowDefinition>& row_definitions() { return *row_definitions_; }
  ObservableCollection<ColumnDefinition>& column_definitions() { return *column_definitions_; }
  const std::shared_ptr<ObservableCollection<RowDefinition>>& row_definitions_ptr() const {
    return row_definitions_;
  }
  const std::shared_ptr<ObservableCollection<ColumnDefinition>>& column_definitions_ptr() const {
    return column_definitions_;
  }
  // Convenience for code that builds grids: appends definitions.
  Grid& add_row(GridLength height);
  Grid& add_column(GridLength width);

  // Adds a child at (column, row), one cell.
  void add(std::shared_ptr<View> view, std::int32_t left, std::int32_t top);
  // Adds a child covering columns left..right-1 and rows top..bottom-1 (std::invalid_argument when
  // right <= left or bottom <= top).
  void add(std::shared_ptr<View> view, std::int32_t left, std::int32_t right, std::int32_t top,
           std::int32_t bottom);

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
  void arrange_content(const Rect& bounds) override;

 private:
  struct Tracks {
    std::vector<double> columns;
    std::vector<double> rows;
  };
  Tracks compute_tracks(double width, double height);

  std::shared_ptr<ObservableCollection<RowDefinition>> row_definitions_;
  std::shared_ptr<ObservableCollection<ColumnDefinition>> column_definitions_;
};

}  // namespace platform::ui
