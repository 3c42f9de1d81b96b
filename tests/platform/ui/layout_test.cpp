/*
 * Builds small element trees, lays them out in a given size and compares the resulting bounds.
 * Each container places its children in its own coordinates, so the expected numbers add up from
 * padding, spacing, margins and track sizes and start again from zero inside each parent. Where a
 * grid's two steps matter, a test calls measure and layout on it directly. The first test is about
 * the tree itself, which must stay free of cycles for layout to end.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/ui/layout_pass/layout_pass.h"
#include "platform/ui/layouts/content_view.h"
#include "platform/ui/layouts/grid.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/ui/pages/navigation_page.h"
#include "platform/ui/views/image_and_box.h"
#include "platform/ui/views/text_views.h"

namespace platform::ui {
namespace {

// A request of -1 is the default and asks for nothing, which leaves that side to the container.
template <class T>
std::shared_ptr<T> sized(double width, double height) {
  auto view = std::make_shared<T>();
  view->set_width_request(width);
  view->set_height_request(height);
  return view;
}

// Content that holds its owner is refused before it is stored, so the tree keeps no cycle and still lays
// out (a cycle would make the layout pass recurse until the stack is gone).
TEST(LayoutTest, AnElementCannotBecomeItsOwnAncestor) {
  auto outer = std::make_shared<ContentView>();
  auto inner = std::make_shared<ScrollView>();
  outer->set_content(inner);
  // The outer view already holds the inner one, so this would close a ring of two; the next line
  // tries a ring of one.
  EXPECT_THROW(inner->set_content(outer), InvalidOperationError);
  EXPECT_THROW(outer->set_content(outer), InvalidOperationError);
  EXPECT_EQ(inner->content(), nullptr);
  EXPECT_EQ(outer->content(), inner);
  EXPECT_EQ(inner->parent(), outer.get());
  lay_out(*outer, {100, 100});
  EXPECT_EQ(inner->width(), 100);

  auto main = std::make_shared<MasterDetailPage>();
  // The constructor makes main the navigation page's child, so using that page as main's detail
  // would close a ring through two kinds of page.
  auto stack = std::make_shared<NavigationPage>(main);
  EXPECT_THROW(main->set_detail(stack), InvalidOperationError);
  EXPECT_EQ(main->detail(), nullptr);
}

TEST(LayoutTest, EveryVisualElementGetsBoundsFromTheScreenSize) {
  auto page = std::make_shared<ContentPage>();
  auto stack = std::make_shared<StackLayout>();
  stack->set_padding(Thickness(10));
  stack->set_spacing(5);
  auto header = sized<BoxView>(-1, 20);
  auto centred = sized<BoxView>(100, 30);
  centred->set_horizontal_options(LayoutOptions::Center);
  auto margined = sized<BoxView>(-1, 10);
  margined->set_margin(Thickness(0, -5, 20, 0));
  auto label = std::make_shared<Label>();
  label->set_text("Hello");
  for (const auto& view : std::vector<std::shared_ptr<View>>{header, centred, margined, label}) {
    stack->children().add(view);
  }
  page->set_content(stack);
  lay_out(*page, {375, 667});
  EXPECT_EQ(page->bounds(), (Rect{0, 0, 375, 667}));
  EXPECT_EQ(stack->bounds(), (Rect{0, 0, 375, 667}));
  // The padding of 10 on both sides leaves 375 - 20 = 355 for the width.
  EXPECT_EQ(header->bounds(), (Rect{10, 10, 355, 20}));
  // Centred in those 355: 10 + (355 - 100) / 2 = 137.5. The top is 10 + 20 for the header + 5
  // spacing = 35.
  EXPECT_EQ(centred->bounds(), (Rect{137.5, 35, 100, 30}));
  // The slot starts at 35 + 30 + 5 = 70, and the top margin of -5 pulls the view up to 65. The
  // right margin of 20 narrows it to 335.
  EXPECT_EQ(margined->bounds(), (Rect{10, 65, 335, 10}));
  // 65 + 10 + 5 spacing = 80. The height depends on the font, so the next check asks only that it
  // is above zero.
  EXPECT_EQ(label->y(), 80);
  EXPECT_GT(label->height(), 0);
}

TEST(LayoutTest, GridRowsAndColumnsShareTheSpace) {
  auto grid = std::make_shared<Grid>();
  grid->set_row_spacing(0);
  grid->set_column_spacing(10);
  grid->add_row(GridLength(50)).add_row(GridLength::Auto).add_row(GridLength::Star);
  grid->add_column(GridLength::Star).add_column(GridLength(2, GridUnitType::Star));
  auto title = sized<BoxView>(-1, -1);
  grid->add(title, 0, 2, 0, 1);
  auto left = sized<BoxView>(-1, 30);
  // The column comes before the row: this view goes to column 0 of row 1, the next one to column 1
  // of row 2.
  grid->add(left, 0, 1);
  auto right = sized<BoxView>(-1, -1);
  grid->add(right, 1, 2);
  auto page = std::make_shared<ContentPage>();
  page->set_content(grid);
  lay_out(*page, {310, 400});
  // Spans both columns and the gap between them: 100 + 10 + 200 = 310.
  EXPECT_EQ(title->bounds(), (Rect{0, 0, 310, 50}));
  EXPECT_EQ(left->bounds(), (Rect{0, 50, 100, 30}));
  // The gap leaves 300 to share 1 to 2, so the second column is 200 wide and starts at 110. The
  // auto row takes 30 from its child, and the star row gets 400 - 50 - 30 = 320.
  EXPECT_EQ(right->bounds(), (Rect{110, 80, 200, 320}));
  EXPECT_EQ(Grid::column_span(*title), 2);
}

// Children size the tracks that size to content: an auto track always, star tracks when nothing bounds
// them (keeping their proportions); a child spanning tracks sizes none of them.
TEST(LayoutTest, AGridSizesContentTracksFromTheChildrenInThem) {
  auto grid = std::make_shared<Grid>();
  grid->set_row_spacing(0);
  grid->set_column_spacing(0);
  grid->add_column(GridLength::Auto).add_column(GridLength(2, GridUnitType::Star));
  grid->add(sized<BoxView>(40, 10), 0, 0);
  grid->add(sized<BoxView>(30, 25), 1, 0);
  grid->add(sized<BoxView>(500, 5), 0, 2, 0, 1);
  // Infinity stands for a side on which nothing limits the grid.
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  struct Case {
    double width;
    double height;
    Size expected;
  };
  // Unbounded, the width is 40 from the auto column plus 30 from the star column, and the height
  // is the taller child's 25; the child 500 wide spans both columns and does not count. A bounded
  // side is filled, giving 200 or 100.
  for (const Case& c : {Case{kUnbounded, kUnbounded, {70, 25}}, Case{200, kUnbounded, {200, 25}},
                        Case{200, 100, {200, 100}}, Case{kUnbounded, 100, {70, 100}}}) {
    EXPECT_EQ(grid->measure(c.width, c.height), c.expected) << c.width << " x " << c.height;
  }
}

// A grid arranges with what holds when it places its children, also right after measuring in the same
// space: a child moved to another row and a row definition given another height are both seen.
TEST(LayoutTest, AGridPlacesItsChildrenByWhatHoldsWhenItArranges) {
  auto grid = std::make_shared<Grid>();
  grid->set_row_spacing(0);
  grid->add_row(GridLength(40)).add_row(GridLength::Star);
  auto box = sized<BoxView>(-1, -1);
  grid->add(box, 0, 0);
  grid->measure(100, 200);
  grid->layout({0, 0, 100, 200});
  EXPECT_EQ(box->bounds(), (Rect{0, 0, 100, 40}));

  grid->measure(100, 200);
  // The move comes between measuring and arranging, so positions kept from the measure would still
  // put the box in row 0.
  Grid::set_row(*box, 1);
  grid->layout({0, 0, 100, 200});
  // The first row keeps its 40 although it is now empty, which leaves 200 - 40 = 160 for the star
  // row.
  EXPECT_EQ(box->bounds(), (Rect{0, 40, 100, 160}));

  grid->measure(100, 200);
  // The vector holds pointers, so this changes the grid's own first row and leaves 140 for the
  // second.
  grid->row_definitions().to_vector()[0]->set_height(GridLength(60));
  grid->layout({0, 0, 100, 200});
  EXPECT_EQ(box->bounds(), (Rect{0, 60, 100, 140}));
}

// A size request is what a view asks for: a view that fills its slot takes the slot, one aligned within
// it keeps the size it asked for, and a frame's own padding of 20 leaves a frame 50 high 10 inside.
TEST(LayoutTest, AFillingViewTakesItsSlotAndAnAlignedOneKeepsItsRequestWithinIt) {
  auto grid = std::make_shared<Grid>();
  grid->set_column_spacing(0);
  grid->add_row(GridLength(90));
  grid->add_column(GridLength(60)).add_column(GridLength(60));
  auto filling = sized<Image>(-1, 40);
  grid->add(filling, 0, 0);
  auto centred = sized<Image>(-1, 40);
  centred->set_vertical_options(LayoutOptions::Center);
  grid->add(centred, 1, 0);
  auto frame = std::make_shared<Frame>();
  frame->set_height_request(50);
  auto icon = sized<Image>(70, 40);
  icon->set_vertical_options(LayoutOptions::Center);
  frame->set_content(icon);
  auto stack = std::make_shared<StackLayout>();
  stack->set_spacing(0);
  stack->children().add(grid);
  stack->children().add(frame);
  auto page = std::make_shared<ContentPage>();
  page->set_content(stack);
  lay_out(*page, {300, 500});
  EXPECT_EQ(filling->bounds(), (Rect{0, 0, 60, 90}));
  // The request of 40 is centred in the row of 90, so the top is (90 - 40) / 2 = 25; the width,
  // not aligned, fills the column.
  EXPECT_EQ(centred->bounds(), (Rect{60, 25, 60, 40}));
  EXPECT_EQ(frame->bounds(), (Rect{0, 90, 300, 50}));
  // The padding leaves 300 - 40 = 260 by 50 - 40 = 10. The width fills its slot despite the
  // request of 70, and the requested height of 40 is cut to the 10 there is.
  EXPECT_EQ(icon->bounds(), (Rect{20, 20, 260, 10}));
}

TEST(LayoutTest, FramesPadAndNavigationPagesLeaveRoomForTheBar) {
  auto frame = std::make_shared<Frame>();
  EXPECT_EQ(frame->padding(), Thickness(20));
  auto inner = sized<BoxView>(-1, 10);
  frame->set_content(inner);
  // Without this the frame would fill the page; now it takes its content's height plus padding, 10
  // + 40 = 50.
  frame->set_vertical_options(LayoutOptions::Start);
  auto page = std::make_shared<ContentPage>();
  page->set_content(frame);
  auto stack = std::make_shared<NavigationPage>(page);
  std::vector<std::string> changes;
  inner->add_property_changed(std::make_shared<const PropertyChangedHandler>(
      [&](rtti::Object&, const PropertyChangedEventArgs& args) { changes.push_back(args.property_name()); }));
  lay_out(*stack, {300, 500});
  EXPECT_EQ(page->bounds(), (Rect{0, NavigationPage::kBarHeight, 300, 500 - NavigationPage::kBarHeight}));
  EXPECT_EQ(frame->bounds(), (Rect{0, 0, 300, 50}));
  EXPECT_EQ(inner->bounds(), (Rect{20, 20, 260, 10}));
  // One notice for each bound: the first layout writes the final values straight away, with no
  // passing ones in between.
  EXPECT_EQ(changes, (std::vector<std::string>{"X", "Y", "Width", "Height"}));
  // Set on the page, not on the navigation page, which takes it into account at the next layout.
  NavigationPage::set_has_navigation_bar(*page, false);
  lay_out(*stack, {300, 500});
  EXPECT_EQ(page->y(), 0);
}

TEST(LayoutTest, ScrollViewsGiveTheirContentItsWholeLength) {
  auto scroll = std::make_shared<ScrollView>();
  auto stack = std::make_shared<StackLayout>();
  stack->set_spacing(0);
  for (int i = 0; i < 10; ++i) {
    stack->children().add(sized<BoxView>(-1, 100));
  }
  scroll->set_content(stack);
  auto page = std::make_shared<ContentPage>();
  page->set_content(scroll);
  lay_out(*page, {200, 300});
  EXPECT_EQ(scroll->height(), 300);
  // Ten boxes of 100 without spacing make 1000, more than the 300 the scroll view itself gets: the
  // content is not cut to the visible part.
  EXPECT_EQ(stack->height(), 1000);
}

}  // namespace
}  // namespace platform::ui
