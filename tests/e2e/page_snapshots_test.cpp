// What a person sees of the item list and of an item after signing in as the demo user against the demo
// stock server program, drawn as the window draws it (no display) and compared with reference pictures.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/resources/shared_module.h"
#include "ios/app/app_delegate.h"
#include "ios/app/entry_point.h"
#include "items/pages/item_detail_page.h"
#include "platform/tasks/main_loop.h"
#include "platform/uikit/ui_application.h"
#include "platform/uikit/window/testing/snapshot_match.h"
#include "platform/uikit/window/window_screen.h"
#include "tests/e2e/support/demo_application.h"
#include "tests/e2e/support/shown_items.h"

namespace varrowick::testing {
namespace {

namespace ui = platform::ui;
namespace uikit = platform::uikit;
namespace window = platform::uikit::window;

// A bound for a fault (a sign-in or a load that never ends), not a speed goal.
constexpr std::chrono::milliseconds kPatience{60'000};

std::filesystem::path reference(const std::string& name) {
  return std::filesystem::path(VARROWICK_SOURCE_DIR) / "tests/e2e/snapshots" / name;
}

TEST(PageSnapshotsTest, TheItemListAndAnItemLookAsTheyShould) {
  if (!first_application_of_process()) {
    GTEST_SKIP() << "the application already ran in this process against another server; run this test alone";
  }
  DemoApplication application("page-snapshots");
  uikit::set_loop_runner([&](platform::tasks::MainLoop& loop) {
    auto& screen = application.launched()->screen()->headless();
    window::WindowScreen drawn(*application.launched()->screen(),
                               {{std::string(varrowick::kSharedModuleName)}});
    drawn.resize({375, 667});
    const auto looks_right = [&](const std::string& name) {
      auto match = window::testing::match_snapshot(drawn.render(1.0).get(), reference(name));
      EXPECT_TRUE(match.matches) << name << ": " << match.message;
    };

    ASSERT_TRUE(
        loop.run_until([&] { return screen.find_by_automation_id("UserNameEntry") != nullptr; }, kPatience));
    ASSERT_TRUE(screen.type_into("UserNameEntry", "demo"));
    ASSERT_TRUE(screen.type_into("Password", DemoApplication::kDemoPassword));
    ASSERT_TRUE(screen.tap_text("Sign in"));
    ASSERT_TRUE(
        loop.run_until([&] { return listed(screen).size() > 1 && !screen.loading_shown(); }, kPatience));
    looks_right("items.png");

    auto* items = shown_as<ItemsPage>(screen);
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(screen.select_row(*items->ItemList, 0));
    ASSERT_TRUE(loop.run_until([&] { return shown_as<ItemDetailPage>(screen) != nullptr; }, kPatience));
    looks_right("item_detail.png");
  });
  EXPECT_EQ(ios::EntryPoint::Main(0, nullptr), 0);
  uikit::set_run_policy(uikit::RunPolicy::UntilIdle);
  EXPECT_EQ(application.server().stop(), 0);
}

}  // namespace
}  // namespace varrowick::testing
