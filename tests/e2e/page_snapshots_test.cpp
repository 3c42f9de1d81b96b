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
#include "tests/e2e/support/shown_items.h"
#include "tests/server/support/server_process.h"

namespace varrowick::testing {
namespace {

namespace ui = platform::ui;
namespace uikit = platform::uikit;
namespace window = platform::uikit::window;

// A bound for a fault (a sign-in or a load that never ends), not a speed goal.
constexpr std::chrono::milliseconds kPatience{60'000};
constexpr const char* kDemoPassword = "varrowick-demo";

std::filesystem::path reference(const std::string& name) {
  return std::filesystem::path(VARROWICK_SOURCE_DIR) / "tests/e2e/snapshots" / name;
}

TEST(PageSnapshotsTest, TheItemListAndAnItemLookAsTheyShould) {
  if (!first_application_of_process()) {
    GTEST_SKIP() << "the application already ran in this process against another server; run this test alone";
  }
  const auto home =
      std::filesystem::temp_directory_path() / ("varrowick-page-snapshots-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  ServerProcess server({"--db", (home / "stock.db").string()},
                       {"VARROWICK_DEMO_PASSWORD=" + std::string(kDemoPassword)});
  ASSERT_EQ(setenv("VARROWICK_SERVER_URL", server.url().c_str(), 1), 0);
  ASSERT_EQ(setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1), 0);
  ASSERT_EQ(setenv("XDG_DATA_HOME", (home / "data").c_str(), 1), 0);

  std::shared_ptr<ios::AppDelegate> launched;
  uikit::NativeClassRegistry::instance().register_class(ios::AppDelegateClassName, [&launched] {
    launched = std::make_shared<ios::AppDelegate>();
    return launched;
  });
  uikit::set_loop_runner([&](platform::tasks::MainLoop& loop) {
    auto& screen = launched->screen()->headless();
    window::WindowScreen drawn(*launched->screen(), {{std::string(varrowick::SharedModuleName)}});
    drawn.resize({375, 667});
    const auto looks_right = [&](const std::string& name) {
      auto match = window::testing::match_snapshot(drawn.render(1.0).get(), reference(name));
      EXPECT_TRUE(match.matches) << name << ": " << match.message;
    };

    ASSERT_TRUE(
        loop.run_until([&] { return screen.find_by_automation_id("UserNameEntry") != nullptr; }, kPatience));
    ASSERT_TRUE(screen.type_into("UserNameEntry", "demo"));
    ASSERT_TRUE(screen.type_into("Password", kDemoPassword));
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
  uikit::set_run_policy(uikit::RunPolicy::until_idle);
  EXPECT_EQ(server.stop(), 0);
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace varrowick::testing
