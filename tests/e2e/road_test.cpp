// The road a person takes, in the real window under Xvfb against the demo stock server program: sign in
// as the demo user with the mouse and the keyboard (Tab to the password), search the item list, open an
// item, count it up by one, submit it, answer the success alert and sign out from the side menu; the
// server's database then holds the submitted quantity.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/resources/shared_module.h"
#include "ios/app/app_delegate.h"
#include "ios/app/entry_point.h"
#include "items/pages/item_detail_page.h"
#include "items/pages/item_page_texts.h"
#include "navigation/pages/login_page.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/views/image_and_box.h"
#include "platform/ui/views/menu_item.h"
#include "platform/uikit/ui_application.h"
#include "platform/uikit/window/window_head.h"
#include "tests/e2e/support/demo_application.h"
#include "tests/e2e/support/shown_items.h"
#include "tests/e2e/support/stored_numbers.h"
#include "tests/platform/uikit/window/support/gallery.h"
#include "tests/platform/uikit/window/support/xvfb.h"

namespace varrowick::testing {
namespace {

namespace ui = platform::ui;
namespace uikit = platform::uikit;
namespace window = platform::uikit::window;
using window::testing::run_on_display;
using window::testing::Xvfb;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(30);

// The person at the window: xdotool's pointer and keys; what is on screen asked on the main thread.
class Person {
 public:
  Person(const Xvfb& display, ios::AppDelegate& application, window::WindowHead& head)
      : display_(display), application_(application), head_(head) {
    window_ = run_on_display(display_, "timeout 30 xdotool search --sync --onlyvisible --name '^Varrowick$'");
  }

  // Runs `ask` on the main thread against what is shown and gives its answer.
  template <class T>
  T look(std::function<T(ui::headless::HeadlessScreen&)> ask) const {
    std::promise<T> answer;
    platform::tasks::post_to_main([&] {
      try {
        answer.set_value(ask(application_.screen()->headless()));
      } catch (...) {
        answer.set_exception(std::current_exception());
      }
    });
    return answer.get_future().get();
  }
  // Waits until `ready` holds on screen; std::runtime_error naming `what` when it does not in time.
  void wait_for(const std::string& what,
                const std::function<bool(ui::headless::HeadlessScreen&)>& ready) const {
    const auto deadline = Clock::now() + kPatience;
    while (!look<bool>(ready)) {
      if (Clock::now() > deadline) {
        throw std::runtime_error("waited in vain for " + what);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // Clicks the middle of the element that `find` finds.
  void click(const std::string& what, std::function<ui::Element*(ui::headless::HeadlessScreen&)> find) const {
    wait_for(what, [&](auto& screen) { return find(screen) != nullptr; });
    click_at(look<window::Point>([&](auto& screen) {
      return window::testing::centre_of(dynamic_cast<ui::VisualElement&>(*find(screen)));
    }));
  }
  // Clicks the middle of a part of the last drawn frame that `find` picks from its regions (the bar's
  // controls and the alert's button are drawn by the head, not by elements of the page tree).
  void click_drawn(const std::string& what,
                   std::function<std::optional<ui::Rect>(const window::HitMap&)> find) const {
    const auto deadline = Clock::now() + kPatience;
    std::optional<ui::Rect> rect;
    while (!(rect = look<std::optional<ui::Rect>>([&](auto&) { return find(head_.screen().hits()); }))) {
      if (Clock::now() > deadline) {
        throw std::runtime_error("waited in vain for " + what + " to be drawn");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    click_at({rect->x + rect->width / 2, rect->y + rect->height / 2});
  }
  void type(const std::string& text) const {
    run_on_display(display_, "xdotool type --delay 15 '" + text + "'");
  }
  void key(const std::string& name) const { run_on_display(display_, "xdotool key --delay 15 " + name); }

 private:
  void click_at(window::Point at) const {
    run_on_display(display_, "xdotool mousemove --window " + window_ + " " +
                                 std::to_string(static_cast<int>(at.x)) + " " +
                                 std::to_string(static_cast<int>(at.y)) + " click 1");
  }

  const Xvfb& display_;
  ios::AppDelegate& application_;
  window::WindowHead& head_;
  std::string window_;
};

// The last drawn region of `kind` whose target passes `test` (any target when there is none).
std::optional<ui::Rect> drawn(const window::HitMap& hits, window::HitKind kind,
                              const std::function<bool(platform::rtti::Object*)>& test = nullptr) {
  const auto& regions = hits.regions();
  for (auto it = regions.rbegin(); it != regions.rend(); ++it) {
    if (it->kind == kind && (!test || test(it->target.lock().get()))) {
      return it->rect;
    }
  }
  return std::nullopt;
}

ui::Element* icon(ui::headless::HeadlessScreen& screen, const std::string& name) {
  return screen.find<ui::Image>([&](const ui::Image& image) {
    return image.source() && image.source()->describe() == "resource:Varrowick/" + name;
  });
}

TEST(RoadTest, TheDemoUserCountsAnItemInTheWindowAgainstTheDemoServerAndSignsOut) {
  if (!first_application_of_process()) {
    GTEST_SKIP() << "the application already ran in this process against another server; run this test alone";
  }
  DemoApplication application("road");
  Xvfb display;
  ASSERT_EQ(setenv("DISPLAY", display.display().c_str(), 1), 0);
  std::string failure;
  std::int32_t counted_id = -1;
  double counted = -1;
  uikit::set_loop_runner([&](platform::tasks::MainLoop& loop) {
    window::WindowHead head(*application.launched()->screen(), ui::Size{375, 667}, 1.0,
                            {{std::string(varrowick::kSharedModuleName)}});
    std::thread user([&] {
      try {
        Person person(display, *application.launched(), head);
        person.click("the user name entry",
                     [](auto& screen) { return screen.find_by_automation_id("UserNameEntry"); });
        person.type("demo");
        person.key("Tab");
        person.type(DemoApplication::kDemoPassword);
        person.click("the sign-in control", [](auto& screen) { return screen.find_text("Sign in"); });

        // The item list loads the demo items; a search narrows it to the knife.
        person.wait_for("the loaded item list", [](auto& screen) { return listed(screen).size() > 1; });
        person.click("the search bar", [](auto& screen) -> ui::Element* {
          auto* page = shown_as<ItemsPage>(screen);
          return page != nullptr ? page->ItemSearch.get() : nullptr;
        });
        person.type("knife");
        person.wait_for("the search's one match", [](auto& screen) {
          auto records = listed(screen);
          return records.size() == 1 && records[0]->Title == "Utility knife";
        });
        const auto before = person.look<std::pair<std::int32_t, double>>([](auto& screen) {
          auto record = listed(screen).at(0);
          return std::pair{*record->Id, record->Quantity.value_or(0)};
        });
        counted_id = before.first;
        counted = before.second + 1;

        // Open it, count one more and submit.
        person.click("the knife's row", [](auto& screen) { return screen.find_text("Utility knife"); });
        person.wait_for("the item's page",
                        [](auto& screen) { return shown_as<ItemDetailPage>(screen) != nullptr; });
        person.click("the plus control", [](auto& screen) { return icon(screen, "plus.png"); });
        person.wait_for("the counted quantity", [&](auto& screen) {
          auto* page = shown_as<ItemDetailPage>(screen);
          return page != nullptr && page->ViewModel()->Quantity() == counted;
        });
        person.click_drawn("the submit control", [](const window::HitMap& hits) {
          return drawn(hits, window::HitKind::Element, [](platform::rtti::Object* target) {
            auto* item = dynamic_cast<ui::ToolbarItem*>(target);
            return item != nullptr && item->text() == kSubmitCaption;
          });
        });
        person.wait_for("the success alert", [](auto& screen) {
          auto alert = screen.alert();
          return alert && alert->title == kSuccessAlertTitle && alert->message == kSubmitSuccessMessage;
        });
        person.click_drawn("the alert's button", [](const window::HitMap& hits) {
          return drawn(hits, window::HitKind::AlertButton);
        });
        person.wait_for("the item list again, the alert answered", [](auto& screen) {
          return !screen.alert() && shown_as<ItemsPage>(screen) != nullptr;
        });

        // Sign out from the side menu.
        person.click_drawn("the menu control",
                           [](const window::HitMap& hits) { return drawn(hits, window::HitKind::Menu); });
        person.click("the sign-out control", [](auto& screen) { return icon(screen, "signout.png"); });
        person.wait_for("the sign-in page",
                        [](auto& screen) { return shown_as<LoginPage>(screen) != nullptr; });
      } catch (const std::exception& e) {
        failure = e.what();
      }
      platform::tasks::post_to_main([] { uikit::UIApplication::shared()->terminate(); });
    });
    head.run(loop);
    user.join();
  });
  EXPECT_EQ(ios::EntryPoint::Main(0, nullptr), 0);
  uikit::set_run_policy(uikit::RunPolicy::UntilIdle);
  unsetenv("DISPLAY");
  EXPECT_EQ(failure, "");
  EXPECT_EQ(application.server().stop(), 0);
  // Read after the server stopped: what it stored, not what it still held.
  ASSERT_GE(counted_id, 0);
  EXPECT_EQ(query_number(application.database(), "SELECT count(*) FROM submissions"), 1);
  EXPECT_EQ(query_number(application.database(),
                         "SELECT quantity FROM items WHERE id = " + std::to_string(counted_id)),
            static_cast<long long>(counted));
}

}  // namespace
}  // namespace varrowick::testing
