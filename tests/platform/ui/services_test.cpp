/*
 * Exercises three services whose state belongs to the whole process: the dependency locator, the
 * message centre, and the device's platform name with its posts to the main thread. Since that
 * state outlives a test, each test puts it back or lets its subscriptions go before it ends. The
 * registrations at the end declare that Store implements IStore and can be constructed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tasks/main_loop.h"
#include "platform/ui/services/dependency_service.h"
#include "platform/ui/services/device.h"
#include "platform/ui/services/messaging_center.h"

namespace platform::ui {
namespace {

class IStore {
 public:
  virtual ~IStore() = default;
  virtual int id() const = 0;
};

class Store : public rtti::Object, public IStore {
  PLATFORM_RTTI_OBJECT(Store)
 public:
  // Takes the next number from the static counter, so the first store made has id 1 and the second
  // id 2.
  Store() : id_(++made_) {}
  int id() const override { return id_; }
  static inline int made_ = 0;

 private:
  int id_;
};

TEST(ServicesTest, TheLocatorGivesTheGlobalInstanceOrNone) {
  DependencyService::reset();
  EXPECT_EQ(DependencyService::get<IStore>(), nullptr);
  DependencyService::register_type<Store>();
  DependencyService::register_type<Store>();  // registering twice changes nothing
  auto global = DependencyService::get<IStore>();
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(DependencyService::get<IStore>(), global);
  auto fresh = DependencyService::get<IStore>(DependencyFetchTarget::NewInstance);
  EXPECT_NE(fresh, global);
  // An interface cannot be constructed, so it is refused as an implementation.
  EXPECT_THROW(DependencyService::register_type(rtti::type_of<IStore>()), InvalidOperationError);
  DependencyService::reset();
  EXPECT_EQ(DependencyService::get<IStore>(), nullptr);
}

struct Item {
  std::string name;
};
struct Model {
  std::vector<std::string> received;
  // Ties the subscription to the model's lifetime: when the model is destroyed, its handler is
  // dropped.
  MessageSubscription subscription;
};

TEST(ServicesTest, MessagesReachSubscribersOfTheSameTextAndTypesWhileTheyLive) {
  Model sender_object;
  std::vector<std::string> received;
  {
    Model model;
    model.subscription = MessagingCenter::subscribe<Model, Item>(
        &model, "ItemAdded", [&](Model&, const Item& item) { received.push_back(item.name); });
    MessagingCenter::send(sender_object, "ItemAdded", Item{"a"});
    MessagingCenter::send(sender_object, "ItemRemoved", Item{"b"});
    // The text matches, but the argument is not an Item, so the handler is not called.
    MessagingCenter::send(sender_object, "ItemAdded", std::string("wrong type"));
    Model filtered;
    // The last argument narrows this subscription to messages sent by model: "c" comes from
    // another sender and is skipped, while "d" arrives as "filtered d".
    auto only_from_other = MessagingCenter::subscribe<Model, Item>(
        &filtered, "ItemAdded",
        [&](Model&, const Item& item) { received.push_back("filtered " + item.name); }, &model);
    MessagingCenter::send(sender_object, "ItemAdded", Item{"c"});
    MessagingCenter::send(model, "ItemAdded", Item{"d"});
  }
  MessagingCenter::send(sender_object, "ItemAdded", Item{"after"});
  EXPECT_EQ(received, (std::vector<std::string>{"a", "c", "d", "filtered d"}));
  EXPECT_EQ(MessagingCenter::subscription_count(), 0u);
  Model explicit_one;
  auto kept = MessagingCenter::subscribe<Model, Item>(
      &explicit_one, "X", [&](Model&, const Item&) { received.emplace_back("x"); });
  // Ends the subscription although its handle is still held, so the size below stays at 4.
  MessagingCenter::unsubscribe<Model, Item>(&explicit_one, "X");
  MessagingCenter::send(sender_object, "X", Item{});
  EXPECT_EQ(received.size(), 4u);
}

TEST(ServicesTest, ThePlatformNameIsSettableAndPostsRunOnTheMainLoopInOrder) {
  EXPECT_EQ(Device::runtime_platform(), "iOS");
  Device::set_runtime_platform("Android");
  EXPECT_EQ(Device::runtime_platform(), "Android");
  // The name is global, and the first expectation of this test relies on it being iOS.
  Device::set_runtime_platform("iOS");
  tasks::MainLoop loop;
  std::vector<int> order;
  Device::begin_invoke_on_main_thread([&] { order.push_back(1); });
  Device::begin_invoke_on_main_thread([&] { order.push_back(2); });
  // Posting only queues the work; it runs when the loop is pumped.
  EXPECT_TRUE(order.empty());
  loop.run_pending();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace

PLATFORM_RTTI_REGISTER(IStore, "Tests.Ui.IStore", "Tests.Ui") {}
PLATFORM_RTTI_REGISTER(Store, "Tests.Ui.Store", "Tests.Ui") {
  type.implements<IStore>().constructor();
}

}  // namespace platform::ui
