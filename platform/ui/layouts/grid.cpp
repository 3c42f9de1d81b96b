/*
 * Sizes rows and columns from fixed, auto and star lengths and places each child in the cells it
 * spans. Columns are worked out before rows, because a child's height depends on the width its
 * columns give it. Measuring keeps the tracks it found, and arranging takes them over when width,
 * height, definitions and text measurer generation still match, or else computes them afresh. Kept
 * tracks serve one arranging at most and are dropped by invalidate_measure().
 */
#include "platform/ui/layouts/grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/views/text_measurer.h"

namespace platform::ui {
namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// compute_tracks() casts rows and columns to std::size_t, where a negative number would turn into
// a huge index.
bool at_least_zero(BindableObject&, const rtti::Value& value) {
  return value.as<std::int32_t>() >= 0;
}
// A span of 0 would put a child in no track at all.
bool at_least_one(BindableObject&, const rtti::Value& value) {
  return value.as<std::int32_t>() >= 1;
}

// One child's claim in one direction: the first track, the number of tracks, and the length it
// wants, margin included.
struct Cell {
  std::size_t start;
  std::size_t span;
  double wanted;
};

// Track sizes for one direction. Stars share what is left of a bounded length; without a bound they
// size to their content, keeping their proportions.
std::vector<double> track_sizes(const std::vector<GridLength>& definitions, double available, double spacing,
                                const std::vector<Cell>& cells) {
  std::size_t n = definitions.size();
  std::vector<double> sizes(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    if (definitions[i].is_absolute()) {
      sizes[i] = definitions[i].value;
    }
  }
  // An auto track is as long as the longest one-track child in it, and 0 when it has none. A child
  // over several tracks does not widen them.
  for (const auto& cell : cells) {
    if (cell.span == 1 && definitions[cell.start].is_auto()) {
      sizes[cell.start] = std::max(sizes[cell.start], cell.wanted);
    }
  }
  // Gaps count as used space: three tracks have two. The test for 0 keeps the unsigned n - 1 from
  // wrapping round.
  double fixed = spacing * static_cast<double>(n > 0 ? n - 1 : 0);
  double stars = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (definitions[i].is_star()) {
      stars += definitions[i].value;
    } else {
      fixed += sizes[i];
    }
  }
  // Without star weight there is nothing to share out, and dividing by it below must not happen.
  // Tracks of weight 0 keep length 0.
  if (stars <= 0.0) {
    return sizes;
  }
  double unit = 0.0;
  // With 412 available, gaps of 6 and tracks of 100, 1 star and 2 stars, 112 is fixed, so a star
  // is worth 300 / 3 = 100 and the tracks are 100, 100 and 200. When the fixed part is already
  // longer than the space, stars get 0.
  if (std::isfinite(available)) {
    unit = std::max(0.0, available - fixed) / stars;
  } else {
    // The neediest star track sets the unit for all. If a 1-star track wants 50 and a 2-star track
    // wants 160, the unit is max(50, 80) = 80, giving 80 and 160.
    for (const auto& cell : cells) {
      const auto& definition = definitions[cell.start];
      if (cell.span == 1 && definition.is_star() && definition.value > 0.0) {
        unit = std::max(unit, cell.wanted / definition.value);
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (definitions[i].is_star()) {
      sizes[i] = unit * definitions[i].value;
    }
  }
  return sizes;
}

// Whether a child's wanted length in one direction can size a track: only a one-track child in an auto
// track, or in a star track when stars size to their content (no bound). Other children need no
// measuring for the tracks; they are measured in their slots when placed.
bool sizes_track(const std::vector<GridLength>& definitions, std::size_t start, std::size_t span,
                 double available) {
  if (span != 1) {
    return false;
  }
  // The index needs a track to exist there; compute_tracks() adds the missing ones before it asks.
  const auto& definition = definitions[start];
  return definition.is_auto() ||
         (definition.is_star() && definition.value > 0.0 && !std::isfinite(available));
}

// Includes the gaps between the spanned tracks but none outside them: two tracks from index 1 in
// 100, 50, 70 with gaps of 6 give 50 + 70 + 6 = 126.
double span_length(const std::vector<double>& sizes, std::size_t start, std::size_t span, double spacing) {
  double length = 0.0;
  for (std::size_t i = start; i < start + span && i < sizes.size(); ++i) {
    length += sizes[i];
  }
  return length + spacing * static_cast<double>(span > 0 ? span - 1 : 0);
}

// Each track before the index brings its gap along: index 2 in 100, 50, 70 with gaps of 6 starts
// at 106 + 56 = 162.
double offset_of(const std::vector<double>& sizes, std::size_t index, double spacing) {
  double offset = 0.0;
  for (std::size_t i = 0; i < index && i < sizes.size(); ++i) {
    offset += sizes[i] + spacing;
  }
  return offset;
}

double total(const std::vector<double>& sizes, double spacing) {
  return span_length(sizes, 0, sizes.size(), spacing);
}

// Rows measured without a bound in height size to their content; placed in exactly the height they came
// to, stars share out what is left just as they did, so the rows stand (a list places its rows so).
bool fits_content_rows(double measured_height, const std::vector<double>& rows, double height,
                       double row_gap) {
  // The comparison is exact on purpose of reuse alone: a height that differs by rounding just has
  // the tracks computed again.
  return !std::isfinite(measured_height) && height == total(rows, row_gap);
}

}  // namespace

const BindablePropertyPtr RowDefinition::HeightProperty =
    bindable<RowDefinition, GridLength>("Height", GridLength::Star);
const BindablePropertyPtr ColumnDefinition::WidthProperty =
    bindable<ColumnDefinition, GridLength>("Width", GridLength::Star);

const BindablePropertyPtr Grid::RowProperty =
    attached<Grid, std::int32_t>("Row", 0, BindablePropertyOptions().with_validate(&at_least_zero));
const BindablePropertyPtr Grid::ColumnProperty =
    attached<Grid, std::int32_t>("Column", 0, BindablePropertyOptions().with_validate(&at_least_zero));
const BindablePropertyPtr Grid::RowSpanProperty =
    attached<Grid, std::int32_t>("RowSpan", 1, BindablePropertyOptions().with_validate(&at_least_one));
const BindablePropertyPtr Grid::ColumnSpanProperty =
    attached<Grid, std::int32_t>("ColumnSpan", 1, BindablePropertyOptions().with_validate(&at_least_one));
const BindablePropertyPtr Grid::RowSpacingProperty = bindable<Grid, double>("RowSpacing", 6.0);
const BindablePropertyPtr Grid::ColumnSpacingProperty = bindable<Grid, double>("ColumnSpacing", 6.0);

Grid::Grid()
    : row_definitions_(std::make_shared<ObservableCollection<RowDefinition>>()),
      column_definitions_(std::make_shared<ObservableCollection<ColumnDefinition>>()) {
  // New tracks change the grid's size.
  auto tracks_changed = [this](rtti::Object&, const NotifyCollectionChangedEventArgs&) {
    invalidate_measure(*this);
  };
  track_watches_[0] = ScopedSubscription<NotifyCollectionChangedEventArgs>(
      row_definitions_->collection_changed, tracks_changed);
  track_watches_[1] = ScopedSubscription<NotifyCollectionChangedEventArgs>(
      column_definitions_->collection_changed, tracks_changed);
}
Grid::~Grid() = default;

Grid& Grid::add_row(GridLength height) {
  row_definitions_->add(std::make_shared<RowDefinition>(height));
  return *this;
}

Grid& Grid::add_column(GridLength width) {
  column_definitions_->add(std::make_shared<ColumnDefinition>(width));
  return *this;
}

void Grid::add(std::shared_ptr<View> view, std::int32_t left, std::int32_t top) {
  add(std::move(view), left, left + 1, top, top + 1);
}

// Right and bottom are the first column and row no longer covered. Left 0, right 2, top 1, bottom
// 2 gives column 0 with span 2 and row 1 with span 1. Both checks come before anything is set, so
// a refused call leaves the view unchanged.
void Grid::add(std::shared_ptr<View> view, std::int32_t left, std::int32_t right, std::int32_t top,
               std::int32_t bottom) {
  if (!view) {
    throw ArgumentNullError("view");
  }
  if (left < 0 || top < 0 || right <= left || bottom <= top) {
    throw std::invalid_argument("a grid cell needs 0 <= left < right and 0 <= top < bottom");
  }
  // The cell is set before the view joins the children, so whatever reacts to the added child
  // finds it in its final cell.
  set_column(*view, left);
  set_column_span(*view, right - left);
  set_row(*view, top);
  set_row_span(*view, bottom - top);
  children().add(std::move(view));
}

// Copies the lengths out by value, so that arrange_content() can compare them with those measured
// and notice one that has changed since.
Grid::Definitions Grid::definitions() const {
  Definitions out;
  out.columns.reserve(column_definitions_->items().size());
  for (const auto& item : column_definitions_->items()) {
    if (auto* definition = rtti::object_cast<ColumnDefinition>(item.object_ptr())) {
      out.columns.push_back(definition->width());
    }
  }
  out.rows.reserve(row_definitions_->items().size());
  for (const auto& item : row_definitions_->items()) {
    if (auto* definition = rtti::object_cast<RowDefinition>(item.object_ptr())) {
      out.rows.push_back(definition->height());
    }
  }
  return out;
}

Grid::Tracks Grid::compute_tracks(const Definitions& definitions, double width, double height) {
  Tracks tracks;
  auto children = visible_children();
  tracks.children.reserve(children.size());
  for (View* child : children) {
    tracks.children.push_back(
        {child, static_cast<std::size_t>(row(*child)), static_cast<std::size_t>(column(*child)),
         static_cast<std::size_t>(row_span(*child)), static_cast<std::size_t>(column_span(*child))});
  }
  // Tracks are added to local copies only, so the grid's own collections and the definitions kept
  // for comparison stay as they were set.
  std::vector<GridLength> columns = definitions.columns;
  std::vector<GridLength> rows = definitions.rows;
  for (const auto& child : tracks.children) {
    // Children may lie beyond the defined tracks: one in column 2 of a grid with a single column
    // makes two more star columns. Every index used below is valid because of this step.
    while (columns.size() < std::max<std::size_t>(child.column + child.column_span, 1)) {
      columns.push_back(GridLength::Star);
    }
    while (rows.size() < std::max<std::size_t>(child.row + child.row_span, 1)) {
      rows.push_back(GridLength::Star);
    }
  }
  // A grid with neither definitions nor children still gets one star track each way, so in a
  // bounded space it fills that space.
  if (columns.empty()) {
    columns.push_back(GridLength::Star);
  }
  if (rows.empty()) {
    rows.push_back(GridLength::Star);
  }
  double column_gap = column_spacing();
  // Few children size a track: the lists hold only those, and are made only for them.
  std::vector<Cell> column_cells;
  for (const auto& child : tracks.children) {
    if (sizes_track(columns, child.column, child.column_span, width)) {
      // Column widths are still unknown here, so the child is asked for its width without any
      // bound.
      Size size = measure_with_margin(*child.view, kUnbounded, kUnbounded);
      column_cells.push_back({child.column, child.column_span, size.width});
    }
  }
  tracks.columns = track_sizes(columns, width, column_gap, column_cells);
  std::vector<Cell> row_cells;
  for (const auto& child : tracks.children) {
    if (sizes_track(rows, child.row, child.row_span, height)) {
      // The child is measured at the full width of its columns, gaps included, so that text
      // wrapped to that width gives the right row height.
      Size size = measure_with_margin(
          *child.view, span_length(tracks.columns, child.column, child.column_span, column_gap), kUnbounded);
      row_cells.push_back({child.row, child.row_span, size.height});
    }
  }
  // Star rows may size to content while star columns share a bound, since each direction looks
  // only at its own available length.
  tracks.rows = track_sizes(rows, height, row_spacing(), row_cells);
  return tracks;
}

Size Grid::measure_content(double width_constraint, double height_constraint) {
  auto pad = padding();
  const double width = std::max(0.0, width_constraint - pad.horizontal());
  const double height = std::max(0.0, height_constraint - pad.vertical());
  auto current = definitions();
  auto tracks = compute_tracks(current, width, height);
  Size size{total(tracks.columns, column_spacing()) + pad.horizontal(),
            total(tracks.rows, row_spacing()) + pad.vertical()};
  // The size is worked out above this line because the definitions and tracks are moved away here.
  // Width and height are stored without padding, the same measure arrange_content() compares.
  measured_tracks_ =
      MeasuredTracks{width, height, text_measurer_generation(), std::move(current), std::move(tracks)};
  return size;
}

// The kept tracks refer to children by plain pointer and hold lengths worked out from them, so
// they go as soon as anything below may have changed.
void Grid::invalidate_measure(Element& from) {
  measured_tracks_.reset();
  Layout::invalidate_measure(from);
}

void Grid::arrange_content(const Rect& bounds) {
  auto pad = padding();
  Rect inner{bounds.x + pad.left, bounds.y + pad.top, std::max(0.0, bounds.width - pad.horizontal()),
             std::max(0.0, bounds.height - pad.vertical())};
  auto current = definitions();
  double column_gap = column_spacing();
  double row_gap = row_spacing();
  Tracks tracks;
  // A list row measured at 300 by infinity with rows of 40 and 60 and a gap of 6 comes to 106;
  // placed at 300 by 106 it reuses its tracks. Spacing is not compared, because a change of it is
  // not size-neutral in VisualElement::on_property_changed() and so drops the tracks.
  if (measured_tracks_ && measured_tracks_->width == inner.width &&
      (measured_tracks_->height == inner.height ||
       fits_content_rows(measured_tracks_->height, measured_tracks_->tracks.rows, inner.height, row_gap)) &&
      measured_tracks_->generation == text_measurer_generation() &&
      measured_tracks_->definitions == current) {
    tracks = std::move(measured_tracks_->tracks);
  } else {
    tracks = compute_tracks(current, inner.width, inner.height);
  }
  // Reset in both cases: after the move the rest is of no use, and otherwise it did not match. A
  // second layout without a new measuring computes the tracks again.
  measured_tracks_.reset();
  for (const auto& child : tracks.children) {
    // With padding 10, columns of 100 and 50 and a gap of 6, a child in column 1 starts at 10 +
    // 106 = 116 and is 50 wide.
    Rect slot{inner.x + offset_of(tracks.columns, child.column, column_gap),
              inner.y + offset_of(tracks.rows, child.row, row_gap),
              span_length(tracks.columns, child.column, child.column_span, column_gap),
              span_length(tracks.rows, child.row, child.row_span, row_gap)};
    place_in_slot(*child.view, slot);
  }
}

using RowDefinitionCollection = ObservableCollection<RowDefinition>;
using ColumnDefinitionCollection = ObservableCollection<ColumnDefinition>;
PLATFORM_UI_REGISTER_COLLECTION(RowDefinitionCollection,
                                "Platform.Ui.ObservableCollection<Platform.Ui.RowDefinition>", "Platform.Ui")
PLATFORM_UI_REGISTER_COLLECTION(ColumnDefinitionCollection,
                                "Platform.Ui.ObservableCollection<Platform.Ui.ColumnDefinition>",
                                "Platform.Ui")

PLATFORM_UI_REGISTER(RowDefinition) {
  type.base<BindableObject>().constructor().constructor_with<GridLength>();
}

PLATFORM_UI_REGISTER(ColumnDefinition) {
  type.base<BindableObject>().constructor().constructor_with<GridLength>();
}

// The definition collections are registered with a getter only, so they are filled in place and
// not replaced, which keeps the constructor's subscriptions on the right objects. The lambdas
// choose between the two overloads of add(), and the number of arguments tells the two AddChild
// methods apart.
PLATFORM_UI_REGISTER(Grid) {
  type.base<Layout>()
      .constructor()
      .property("RowDefinitions", &Grid::row_definitions_ptr)
      .property("ColumnDefinitions", &Grid::column_definitions_ptr)
      .method("AddChild", [](Grid& grid, std::shared_ptr<View> view, std::int32_t left,
                             std::int32_t top) { grid.add(std::move(view), left, top); })
      .method("AddChild", [](Grid& grid, std::shared_ptr<View> view, std::int32_t left, std::int32_t right,
                             std::int32_t top,
                             std::int32_t bottom) { grid.add(std::move(view), left, right, top, bottom); });
}

}  // namespace platform::ui
