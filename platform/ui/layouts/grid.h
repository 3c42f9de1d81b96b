#pragma once
// Grid: children in rows and columns. Row heights and column widths are absolute, sized to their
// content (auto) or shares of the space left (star); a grid without definitions has one star row and
// column. Children carry Row, Column, RowSpan and ColumnSpan as attached properties.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/bindable/bindable_object.h"
#include "platform/ui/collections/observable_collection.h"
#include "platform/ui/layouts/layout.h"
#include "platform/ui/values/grid_length.h"

namespace platform::ui {

class RowDefinition final : public BindableObject {
  PLATFORM_RTTI_OBJECT(RowDefinition)
 public:
  RowDefinition() = default;
  explicit RowDefinition(GridLength height) { set_height(height); }
  PLATFORM_UI_BINDABLE(GridLength, Height, height);
};

class ColumnDefinition final : public BindableObject {
  PLATFORM_RTTI_OBJECT(ColumnDefinition)
 public:
  ColumnDefinition() = default;
  explicit ColumnDefinition(GridLength width) { set_width(width); }
  PLATFORM_UI_BINDABLE(GridLength, Width, width);
};

class Grid : public Layout {
  PLATFORM_RTTI_OBJECT(Grid)
 public:
  Grid();
  ~Grid() override;

  PLATFORM_UI_ATTACHED(std::int32_t, Row, row);
  PLATFORM_UI_ATTACHED(std::int32_t, Column, column);
  PLATFORM_UI_ATTACHED(std::int32_t, RowSpan, row_span);
  PLATFORM_UI_ATTACHED(std::int32_t, ColumnSpan, column_span);

  // 6 unless set.
  PLATFORM_UI_BINDABLE(double, RowSpacing, row_spacing);
  PLATFORM_UI_BINDABLE(double, ColumnSpacing, column_spacing);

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

 public:
  void invalidate_measure(Element& from) override;

 private:
  // Where a visible child goes, its attached values read once a pass.
  struct Placement {
    View* view;
    std::size_t row;
    std::size_t column;
    std::size_t row_span;
    std::size_t column_span;
  };
  struct Tracks {
    std::vector<double> columns;
    std::vector<double> rows;
    std::vector<Placement> children;
  };
  // The lengths the row and column definitions give now.
  struct Definitions {
    std::vector<GridLength> columns;
    std::vector<GridLength> rows;
    friend bool operator==(const Definitions&, const Definitions&) = default;
  };
  Definitions definitions() const;
  Tracks compute_tracks(const Definitions& definitions, double width, double height);
  // The tracks of the last measuring, kept for the arrange that follows it within the same space (a
  // layout measures a child in its slot and then places it there), until something changes a size or
  // the definitions differ.
  struct MeasuredTracks {
    double width;
    double height;
    std::uint64_t generation;
    Definitions definitions;
    Tracks tracks;
  };
  std::optional<MeasuredTracks> measured_tracks_;

  std::shared_ptr<ObservableCollection<RowDefinition>> row_definitions_;
  std::shared_ptr<ObservableCollection<ColumnDefinition>> column_definitions_;
  ScopedSubscription<NotifyCollectionChangedEventArgs> track_watches_[2];
};

}  // namespace platform::ui
