#include <gtest/gtest.h>

#include "platform/ui/binding/binding.h"
#include "platform/ui/binding/command.h"
#include "platform/ui/elements/name_scope.h"
#include "platform/ui/layout_pass/layout_pass.h"
#include "platform/ui/views/list_view.h"
#include "platform/ui/views/text_views.h"
#include "tests/platform/ui/test_view_models.h"

namespace platform::ui {
namespace {

using testing::Person;

std::shared_ptr<Person> person(std::string name) {
  auto p = std::make_shared<Person>();
  p->set_name(std::move(name));
  return p;
}

// A template whose cells show the person's name in a named label, each cell with a name scope of its
// own, as compiled cell templates build them.
std::shared_ptr<DataTemplate> name_cells(int& built) {
  return std::make_shared<DataTemplate>([&built]() -> rtti::ObjectPtr {
    ++built;
    auto cell = std::make_shared<ViewCell>();
    auto scope = std::make_shared<NameScope>();
    NameScope::set_name_scope(*cell, scope);
    auto label = std::make_shared<Label>();
    scope->register_name("NameLabel", *label);
    label->set_binding(Label::TextProperty, Binding::create("Name"));
    auto action = std::make_shared<MenuItem>();
    action->set_binding(MenuItem::CommandParameterProperty, Binding::create("."));
    cell->context_actions().add(action);
    cell->set_view(label);
    return cell;
  });
}

std::string name_in(const ListView& list, std::size_t row) {
  auto* cell = dynamic_cast<ViewCell*>(list.cells().at(row).get());
  return std::static_pointer_cast<Label>(cell->view())->text();
}

TEST(ListViewTest, CellsFollowTheObservableItemsSource) {
  int built = 0;
  auto items = std::make_shared<ObservableCollection<Person>>();
  items->add(person("Ann"));
  auto list = std::make_shared<ListView>();
  list->set_item_template(name_cells(built));
  list->set_items_source(items);
  items->add(person("Bob"));
  items->insert(0, person("Cid"));
  ASSERT_EQ(list->cells().size(), 3u);
  EXPECT_EQ(name_in(*list, 0), "Cid");
  EXPECT_EQ(name_in(*list, 2), "Bob");
  items->remove_at(1);
  EXPECT_EQ(name_in(*list, 1), "Bob");
  items->clear();
  EXPECT_TRUE(list->cells().empty());
  // Names inside cells do not clash: each cell has its own scope.
  items->add(person("Dee"));
  items->add(person("Eve"));
  auto first = list->cells()[0]->find_by_name<Label>("NameLabel");
  auto second = list->cells()[1]->find_by_name<Label>("NameLabel");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  // Context actions see the row's item.
  EXPECT_EQ(list->cells()[1]->context_actions().at(0)->command_parameter().object(), items->at(1));
}

// The list reads an observable collection where it keeps its items. Listeners that heard of a change
// first may look at the list or change the collection again before the list hears of it: the list
// stays whole and ends showing the collection as it is.
TEST(ListViewTest, ReadsTheCollectionInPlaceAndSurvivesChangesBeforeItHearsOfThem) {
  int built = 0;
  auto items = std::make_shared<ObservableCollection<Person>>();
  auto list = std::make_shared<ListView>(ListViewCachingStrategy::RecycleElement);
  bool again = true;
  ScopedSubscription<NotifyCollectionChangedEventArgs> earlier(
      items->collection_changed, [&](rtti::Object&, const NotifyCollectionChangedEventArgs& args) {
        auto shown = list->rows_in_view();
        EXPECT_LE(shown.first, shown.second);
        list->scroll_to(1000.0);
        EXPECT_LE(list->first_cell_row() + list->cells().size(), items->items().size());
        if (again && args.action() == NotifyCollectionChangedAction::Remove) {
          again = false;
          items->remove_at(0);
        }
      });
  for (int i = 0; i < 20; ++i) {
    items->add(person(std::string("P").append(std::to_string(i))));
  }
  list->set_item_template(name_cells(built));
  list->set_items_source(items);
  EXPECT_EQ(&list->items(), &items->items());
  lay_out(*list, {300, 200});
  items->remove_at(items->count() - 1);
  items->add(person("Last"));
  items->set_value_at(0, rtti::Value(person("First")));
  // P19 and, from the listener, P0 went; Last came; P1 became First.
  ASSERT_EQ(list->items().size(), 19u);
  list->scroll_to(0.0);
  EXPECT_EQ(name_in(*list, 0), "First");
  EXPECT_EQ(name_in(*list, 1), "P2");
  list->scroll_to_row(18);
  auto last = list->cell_for_row(18);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(std::static_pointer_cast<Label>(dynamic_cast<ViewCell&>(*last).view())->text(), "Last");
}

// A list makes no cell before it knows how many rows fit: its first layout makes the rows in view and
// the margin, and no more; asked for its cells earlier, it makes them then.
TEST(ListViewTest, CellsAreMadeAtTheFirstLayoutForTheRowsThatFit) {
  int built = 0;
  auto items = std::make_shared<ObservableCollection<Person>>();
  for (int i = 0; i < 50; ++i) {
    items->add(person(std::string("P").append(std::to_string(i))));
  }
  auto list = std::make_shared<ListView>(ListViewCachingStrategy::RecycleElement);
  list->set_item_template(name_cells(built));
  list->set_items_source(items);
  items->add(person("Late"));
  EXPECT_EQ(built, 0);
  lay_out(*list, {300, 200});
  // 200 high at 44 a row: rows 0 to 4 in view, and two more below.
  EXPECT_EQ(built, 7);
  ASSERT_EQ(list->cells().size(), 7u);
  EXPECT_EQ(name_in(*list, 6), "P6");

  int asked_built = 0;
  auto asked = std::make_shared<ListView>();
  asked->set_item_template(name_cells(asked_built));
  asked->set_items_source(items);
  EXPECT_EQ(asked_built, 0);
  ASSERT_NE(asked->cell_for_row(0), nullptr);
  EXPECT_GT(asked_built, 0);
  EXPECT_EQ(name_in(*asked, 0), "P0");
}

// Many items at once (a load's records) are appended in order and heard of in one reset; a list on screen
// then makes cells for the rows in view only. No items at once report nothing.
TEST(ListViewTest, ARangeOfItemsArrivesInOneResetAndOnlyTheRowsInViewGetCells) {
  int built = 0;
  auto items = std::make_shared<ObservableCollection<Person>>();
  items->add(person("First"));
  auto list = std::make_shared<ListView>(ListViewCachingStrategy::RecycleElement);
  list->set_item_template(name_cells(built));
  list->set_items_source(items);
  lay_out(*list, {300, 200});
  std::vector<NotifyCollectionChangedAction> heard;
  ScopedSubscription<NotifyCollectionChangedEventArgs> listening(
      items->collection_changed,
      [&](rtti::Object&, const NotifyCollectionChangedEventArgs& args) { heard.push_back(args.action()); });
  std::vector<std::shared_ptr<Person>> more;
  for (int i = 0; i < 10'000; ++i) {
    more.push_back(person(std::string("P").append(std::to_string(i))));
  }
  built = 0;
  items->add_range(more);
  EXPECT_EQ(heard, std::vector<NotifyCollectionChangedAction>{NotifyCollectionChangedAction::Reset});
  ASSERT_EQ(items->count(), 10'001);
  EXPECT_EQ(items->at(1), more.front());
  EXPECT_EQ(items->at(10'000), more.back());
  ASSERT_EQ(list->items().size(), 10'001u);
  EXPECT_EQ(name_in(*list, 0), "First");
  EXPECT_EQ(name_in(*list, 1), "P0");
  // The cells it had take their rows again; 200 high at 44 a row keeps 7 rows as cells.
  EXPECT_LE(built, 7);
  EXPECT_EQ(list->cells().size(), 7u);

  items->add_range({});
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(items->count(), 10'001);
}

TEST(ListViewTest, TheRecyclingStrategyReusesCellsOnReset) {
  int built = 0;
  auto list = std::make_shared<ListView>(ListViewCachingStrategy::RecycleElement);
  list->set_item_template(name_cells(built));
  list->set_items_source(std::vector<std::shared_ptr<Person>>{person("Ann"), person("Bob")});
  ASSERT_EQ(list->cells().size(), 2u);  // cells exist once asked for (or at the first layout)
  list->set_items_source(std::vector<std::shared_ptr<Person>>{person("Cid"), person("Dee"), person("Eve")});
  EXPECT_EQ(built, 3);
  EXPECT_EQ(name_in(*list, 0), "Cid");
  EXPECT_EQ(name_in(*list, 2), "Eve");
  int retained = 0;
  auto other = std::make_shared<ListView>();
  other->set_item_template(name_cells(retained));
  other->set_items_source(std::vector<std::shared_ptr<Person>>{person("Ann"), person("Bob")});
  ASSERT_EQ(other->cells().size(), 2u);
  other->set_items_source(std::vector<std::shared_ptr<Person>>{person("Cid")});
  EXPECT_EQ(retained, 3);
}

TEST(ListViewTest, ClearingTheSelectionRaisesTheEventAgainWithNoItem) {
  auto list = std::make_shared<ListView>();
  auto ann = person("Ann");
  list->set_items_source(std::vector<std::shared_ptr<Person>>{person("Zed"), ann});
  std::vector<std::pair<rtti::Value, std::int32_t>> events;
  list->item_selected.subscribe([&](rtti::Object& sender, const SelectedItemChangedEventArgs& args) {
    events.emplace_back(args.selected_item(), args.selected_index());
    if (args.selected_item()) {
      static_cast<ListView&>(sender).set_selected_item(rtti::Value());
    }
  });
  list->select_row(1);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].first.object(), ann);
  EXPECT_EQ(events[0].second, 1);
  EXPECT_TRUE(events[1].first.is_null());
  EXPECT_EQ(events[1].second, -1);
  EXPECT_FALSE(list->selected_item());
  // Without a template a row shows the item's text form.
  list->set_items_source(std::vector<std::string>{"plain"});
  EXPECT_EQ(name_in(*list, 0), "plain");
  EXPECT_THROW(list->select_row(5), std::out_of_range);
}

TEST(ListViewTest, PullToRefreshRunsTheCommandAndShowsTheFlag) {
  auto list = std::make_shared<ListView>();
  int loads = 0;
  list->set_refresh_command(std::make_shared<Command>([&] { ++loads; }));
  EXPECT_FALSE(list->begin_refresh());  // pull-to-refresh is off
  list->set_is_pull_to_refresh_enabled(true);
  EXPECT_TRUE(list->begin_refresh());
  EXPECT_TRUE(list->is_refreshing());
  EXPECT_FALSE(list->begin_refresh());  // already refreshing
  EXPECT_EQ(loads, 1);
  // A one-way binding of the flag survives the list's own change and turns it off again.
  auto model = person("model");
  model->set_is_busy(true);
  auto bound = std::make_shared<ListView>();
  bound->set_is_pull_to_refresh_enabled(true);
  bound->set_binding(ListView::IsRefreshingProperty, Binding::create("IsBusy", BindingMode::OneWay));
  bound->set_binding_context(model);
  EXPECT_TRUE(bound->is_refreshing());
  model->set_is_busy(false);
  EXPECT_FALSE(bound->is_refreshing());
  EXPECT_TRUE(bound->begin_refresh());
  EXPECT_FALSE(model->is_busy());  // one-way: the list's own flag does not reach the model
  model->set_is_busy(true);
  model->set_is_busy(false);
  EXPECT_FALSE(bound->is_refreshing());
}

}  // namespace
}  // namespace platform::ui
