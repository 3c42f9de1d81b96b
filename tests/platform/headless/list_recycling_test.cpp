// A list with the recycling strategy, driven through the headless head: only the rows in view have
// cells, scrolling hands them to other rows, and selection, context actions, pull-to-refresh and
// collection changes work on the cells that happen to show a row.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/headless/headless_screen.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/binding/binding.h"
#include "platform/ui/binding/command.h"
#include "platform/ui/layout_pass/layout_pass.h"
#include "platform/ui/layouts/stack_layout.h"
#include "tests/platform/ui/test_view_models.h"

namespace platform::ui::headless {
namespace {

using testing::Person;

// Counts the measuring of its content, to show what a layout pass costs.
class CountingLabel final : public Label {
 public:
  explicit CountingLabel(int& count) : count_(count) {}

 protected:
  Size measure_content(double width_constraint, double height_constraint) override {
    ++count_;
    return Label::measure_content(width_constraint, height_constraint);
  }

 private:
  int& count_;
};

struct Counters {
  int cells_built = 0;
  int measures = 0;
  std::vector<rtti::Value> actions;
};

// Each row: the name, and the count through a string format; a context action carrying the row's item.
std::shared_ptr<DataTemplate> person_cells(Counters& counters) {
  return std::make_shared<DataTemplate>([&counters]() -> rtti::ObjectPtr {
    ++counters.cells_built;
    auto cell = std::make_shared<ViewCell>();
    auto stack = std::make_shared<StackLayout>();
    auto name = std::make_shared<CountingLabel>(counters.measures);
    name->set_binding(Label::TextProperty, Binding::create("Name"));
    auto count = std::make_shared<CountingLabel>(counters.measures);
    count->set_binding(Label::TextProperty, Binding::create("Count", BindingMode::Default, "No. {0:F0}"));
    stack->children().add(name);
    stack->children().add(count);
    cell->set_view(stack);
    auto action = std::make_shared<MenuItem>();
    action->set_text("Info");
    action->set_binding(MenuItem::CommandParameterProperty, Binding::create("."));
    action->set_command(std::make_shared<Command>(
        [&counters](const rtti::Value& item) { counters.actions.push_back(item); }));
    cell->context_actions().add(action);
    return cell;
  });
}

std::shared_ptr<Person> person(int number) {
  auto p = std::make_shared<Person>();
  char name[32];
  std::snprintf(name, sizeof name, "Person %05d", number);
  p->set_name(name);
  p->set_count(number);
  return p;
}

std::shared_ptr<ObservableCollection<Person>> people(int count, int from = 0) {
  auto items = std::make_shared<ObservableCollection<Person>>();
  for (int i = 0; i < count; ++i) {
    items->add(person(from + i));
  }
  return items;
}

// The texts a row's cell shows.
std::pair<std::string, std::string> texts_of(const Cell& cell) {
  auto& view_cell = dynamic_cast<const ViewCell&>(cell);
  auto stack = std::static_pointer_cast<StackLayout>(view_cell.view());
  auto children = stack->children().to_vector();
  return {std::static_pointer_cast<Label>(children.at(0))->text(),
          std::static_pointer_cast<Label>(children.at(1))->text()};
}

std::pair<std::string, std::string> expected_texts(const Person& p) {
  char count[32];
  std::snprintf(count, sizeof count, "No. %d", static_cast<int>(p.count()));
  return {p.name(), count};
}

class ListRecyclingTest : public ::testing::Test {
 protected:
  void show(std::shared_ptr<ObservableCollection<Person>> items) {
    source_ = std::move(items);
    list_ = std::make_shared<ListView>(ListViewCachingStrategy::RecycleElement);
    list_->set_has_uneven_rows(true);
    list_->set_item_template(person_cells(counters_));
    list_->set_items_source(source_);
    auto page = std::make_shared<ContentPage>();
    auto stack = std::make_shared<StackLayout>();
    auto header = std::make_shared<Label>();
    header->set_text("Stock");
    stack->children().add(header);
    stack->children().add(list_);
    page->set_content(stack);
    screen_.show(page);
  }

  // Every cell shows the item of its row.
  void expect_cells_match_rows() {
    for (std::size_t i = 0; i < list_->cells().size(); ++i) {
      std::size_t row = list_->first_cell_row() + i;
      ASSERT_LT(row, static_cast<std::size_t>(source_->count()));
      EXPECT_EQ(texts_of(*list_->cells()[i]), expected_texts(*source_->at(static_cast<std::int32_t>(row))))
          << "row " << row;
    }
  }

  tasks::MainLoop loop_;
  std::shared_ptr<Application> app_ = std::make_shared<Application>();
  HeadlessScreen screen_;
  Counters counters_;
  std::shared_ptr<ObservableCollection<Person>> source_;
  std::shared_ptr<ListView> list_;
};

TEST_F(ListRecyclingTest, TenThousandRowsScrolledTopToBottomShowEachRowOnceInOrder) {
  show(people(10000));
  std::vector<std::size_t> seen;
  std::size_t most_cells = 0;
  do {
    most_cells = std::max(most_cells, list_->cells().size());
    for (std::size_t row : HeadlessScreen::shown_rows(*list_)) {
      if (!seen.empty() && row <= seen.back()) {
        continue;  // still in view from the screen before
      }
      auto cell = list_->cell_for_row(row);
      ASSERT_TRUE(cell) << "row " << row << " is shown without a cell";
      ASSERT_EQ(texts_of(*cell), expected_texts(*source_->at(static_cast<std::int32_t>(row))))
          << "row " << row;
      seen.push_back(row);
    }
  } while (screen_.scroll(*list_, list_->viewport_height()));
  ASSERT_EQ(seen.size(), 10000u);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    ASSERT_EQ(seen[i], i);
  }
  // Only a screenful of cells (and a margin) was ever made.
  EXPECT_LT(most_cells, 30u);
  EXPECT_LT(counters_.cells_built, 30);
  EXPECT_GT(list_->viewport_height(), 0.0);
  EXPECT_LT(list_->viewport_height(), 667.0);
}

TEST_F(ListRecyclingTest, ALayoutPassMeasuresEachShownElementABoundedNumberOfTimes) {
  show(people(500));
  // A pass over a tree that did not change measures nothing: every size is remembered.
  int before = counters_.measures;
  lay_out(*app_->main_page(), {375, 667});
  EXPECT_EQ(counters_.measures, before);
  // Scrolling by a screen measures only the labels of the cells that took up new rows, a few times each.
  double screenful = list_->viewport_height();
  for (int step = 0; step < 5; ++step) {
    before = counters_.measures;
    screen_.scroll(*list_, step % 2 == 0 ? 3 * screenful : -screenful);
    lay_out(*app_->main_page(), {375, 667});
    int labels_shown = 2 * static_cast<int>(list_->cells().size());
    EXPECT_LE(counters_.measures - before, 3 * labels_shown);
  }
  // A new width measures the rows in view again; a changed item measures its row again.
  screen_.scroll(*list_, -1e9);
  before = counters_.measures;
  lay_out(*app_->main_page(), {320, 667});
  EXPECT_GT(counters_.measures, before);
  double first_height =
      list_->cell_for_row(0)->logical_children().empty()
          ? 0.0
          : std::static_pointer_cast<View>(list_->cell_for_row(0)->logical_children()[0])->height();
  source_->at(0)->set_name("A much longer name that wraps onto a second line at this narrow width");
  lay_out(*app_->main_page(), {320, 667});
  auto view = std::static_pointer_cast<View>(list_->cell_for_row(0)->logical_children()[0]);
  EXPECT_GT(view->height(), first_height);
  expect_cells_match_rows();
}

TEST_F(ListRecyclingTest, SelectionContextActionsAndRefreshWorkOnRecycledCells) {
  show(people(300));
  std::vector<rtti::Value> selected;
  list_->item_selected.subscribe([&](rtti::Object&, const SelectedItemChangedEventArgs& args) {
    selected.push_back(args.selected_item());
  });
  // Far down the list: the cells there were handed on from rows above.
  ASSERT_TRUE(screen_.scroll(*list_, 150 * 40.0));
  auto rows = HeadlessScreen::shown_rows(*list_);
  ASSERT_FALSE(rows.empty());
  std::size_t row = rows[1];
  ASSERT_TRUE(screen_.tap(*list_->cell_for_row(row)));
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].object(), source_->at(static_cast<std::int32_t>(row)));
  // A row out of view is scrolled to before its action is chosen.
  ASSERT_TRUE(screen_.choose_context_action(*list_, 7, "Info"));
  ASSERT_EQ(counters_.actions.size(), 1u);
  EXPECT_EQ(counters_.actions[0].object(), source_->at(7));
  EXPECT_EQ(HeadlessScreen::shown_rows(*list_).front(), 7u);
  ASSERT_TRUE(screen_.choose_context_action(*list_, 299, "Info"));
  EXPECT_EQ(counters_.actions.back().object(), source_->at(299));

  int loads = 0;
  list_->set_is_pull_to_refresh_enabled(true);
  list_->set_refresh_command(std::make_shared<Command>([&] { ++loads; }));
  EXPECT_TRUE(screen_.pull_to_refresh(*list_));
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(list_->is_refreshing());
}

TEST_F(ListRecyclingTest, CollectionChangesReachTheCellsInView) {
  show(people(200));
  screen_.scroll(*list_, 50 * 40.0);
  auto row_in_view = [&](std::size_t n) {
    return static_cast<std::int32_t>(HeadlessScreen::shown_rows(*list_).at(n));
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"insert above the view", [&] { source_->insert(0, person(-1)); }},
      {"insert inside the view", [&] { source_->insert(row_in_view(2), person(-2)); }},
      {"remove inside the view", [&] { source_->remove_at(row_in_view(1)); }},
      {"remove above the view", [&] { source_->remove_at(0); }},
      {"replace a row in view", [&] { source_->set_value_at(row_in_view(0), person(-3)); }},
      {"reset and refill",
       [&] {
         source_->clear();
         for (int i = 0; i < 120; ++i) {
           source_->add(person(1000 + i));
         }
       }},
      {"a whole new collection",
       [&] {
         source_ = people(80, 5000);
         list_->set_items_source(source_);
       }},
      {"remove to empty", [&] { source_->clear(); }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    lay_out(*app_->main_page(), {375, 667});
    expect_cells_match_rows();
    auto rows = HeadlessScreen::shown_rows(*list_);
    for (std::size_t row : rows) {
      EXPECT_TRUE(list_->cell_for_row(row));
    }
    EXPECT_EQ(list_->items().size(), static_cast<std::size_t>(source_->count()));
  }
  EXPECT_TRUE(list_->cells().empty());
  EXPECT_LT(counters_.cells_built, 40);
}

}  // namespace
}  // namespace platform::ui::headless
