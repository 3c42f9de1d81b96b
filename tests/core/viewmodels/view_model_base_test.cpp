/*
 * Exercises the shared base of the view models: change notification, the progress indicator, the
 * lookup of the item store and access to properties by name. A small derived class opens up the
 * protected setter, and a recorder notes the names of the changed properties in order. The dialog
 * and dependency services belong to the whole process, so the fixture resets them before each
 * test.
 */
#include "core/viewmodels/view_model_base.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/data/in_memory_item_store.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/services/dependency_service.h"

namespace varrowick {
namespace {

using platform::dialogs::DialogService;
using platform::ui::DependencyService;

class CountingViewModel : public ViewModelBase {
 public:
  double quantity = 0;
  // Passes on the setter's answer, which is true only if the value changed.
  bool SetQuantity(double value, const std::function<void()>& action = {}) {
    return SetProperty(quantity, value, "Quantity", action);
  }
};

// The handler captures this object's address, so a recorder must not be copied or moved and must
// outlive the notifications. The tests declare it before the model for that reason. The handler is
// kept as a shared pointer because removing it takes the same pointer that was added.
struct Recorder {
  std::vector<std::string> names;
  platform::ui::PropertyChangedHandlerPtr handler = std::make_shared<platform::ui::PropertyChangedHandler>(
      [this](platform::rtti::Object&, const platform::ui::PropertyChangedEventArgs& args) {
        names.push_back(args.property_name());
      });
};

class ViewModelBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DependencyService::reset();
    DialogService::instance().reset();
  }
  // Drops the registration a test may have made, so it does not reach tests outside this fixture.
  void TearDown() override { DependencyService::reset(); }
  platform::tasks::MainLoop loop_;
};

TEST_F(ViewModelBaseTest, StartsWithEmptyTitleNotWorkingAndSilent) {
  Recorder recorder;
  CountingViewModel model;
  model.add_property_changed(recorder.handler);
  EXPECT_EQ(model.Title(), "");
  EXPECT_FALSE(model.IsWorking());
  EXPECT_TRUE(recorder.names.empty());
}

TEST_F(ViewModelBaseTest, SetPropertyStoresRunsTheActionAndNotifiesOnlyOnChange) {
  Recorder recorder;
  CountingViewModel model;
  model.add_property_changed(recorder.handler);
  int actions = 0;
  EXPECT_TRUE(model.SetQuantity(2.0, [&] { ++actions; }));
  // The value is already 2.0, so the call returns false, the action count stays at 1 and no second
  // "Quantity" is recorded.
  EXPECT_FALSE(model.SetQuantity(2.0, [&] { ++actions; }));
  model.SetTitle("Items");
  model.SetTitle("Items");
  model.SetIsWorking(true);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(recorder.names, (std::vector<std::string>{"Quantity", "Title", "IsWorking"}));
  model.remove_property_changed(recorder.handler);
  model.SetIsWorking(false);
  EXPECT_EQ(recorder.names.size(), 3u);
}

TEST_F(ViewModelBaseTest, SubscriptionsFromManyThreadsAreNeverLost) {
  CountingViewModel model;
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  // Eight threads add 50 handlers each, which makes 400. A single title change then calls each
  // handler once, so a subscription lost in a race would lower the count.
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        model.add_property_changed(std::make_shared<platform::ui::PropertyChangedHandler>(
            [&calls](platform::rtti::Object&, const platform::ui::PropertyChangedEventArgs&) { ++calls; }));
      }
    });
  }
  // The threads must be finished before the title changes, or handlers added later would miss the
  // notification.
  for (auto& t : threads) {
    t.join();
  }
  model.SetTitle("x");
  EXPECT_EQ(calls.load(), 400);
}

TEST_F(ViewModelBaseTest, ProgressDrivesTheOneIndicatorIndependentlyOfTheBusyFlag) {
  CountingViewModel first;
  CountingViewModel second;
  first.ShowProgress();
  EXPECT_TRUE(DialogService::instance().is_loading());
  EXPECT_FALSE(DialogService::instance().loading().title.has_value());
  EXPECT_FALSE(DialogService::instance().loading().mask.has_value());
  EXPECT_FALSE(first.IsWorking());
  // A different model hides what the first one showed, so the indicator is shared and a single
  // call ends it, whoever makes it.
  second.HideProgress();
  EXPECT_FALSE(DialogService::instance().is_loading());
}

TEST_F(ViewModelBaseTest, ItemStoreComesFromTheLocatorOrIsNewEachTime) {
  CountingViewModel model;
  // Both pointers are kept alive while they are compared, so the second store cannot happen to
  // reuse the first one's address.
  auto a = model.ItemStore();
  auto b = model.ItemStore();
  EXPECT_NE(a, b);
  EXPECT_TRUE(loop_.run_until_complete(a->GetItemsAsync())->empty());

  // Once a type is registered, repeated lookups give the same store.
  DependencyService::register_type<InMemoryItemStore>();
  auto shared = model.ItemStore();
  EXPECT_EQ(shared, model.ItemStore());
}

TEST_F(ViewModelBaseTest, TitleAndBusyFlagAreReachableByName) {
  auto model = std::make_shared<CountingViewModel>();
  const auto& type = platform::rtti::type_of<ViewModelBase>();
  EXPECT_EQ(type.full_name(), "Varrowick.ViewModelBase");
  // If no property is called "Title", nothing is set and the final check fails on the empty title,
  // so the loop needs no check of its own.
  for (const auto* property : type.properties()) {
    if (property->name == "Title") {
      // The model is wrapped as a pointer to the base class, the type whose properties are being
      // walked.
      property->set(platform::rtti::Value(std::static_pointer_cast<ViewModelBase>(model)),
                    std::string("Scan"));
    }
  }
  EXPECT_EQ(model->Title(), "Scan");
}

}  // namespace
}  // namespace varrowick
