// What a person sees of every page, signed in as the demo user against the demo stock server program at
// 375 by 667: each page drawn as the window draws it (no display) and compared with its reference
// picture in tests/e2e/snapshots, and its laid-out tree (kinds, frames, colours, fonts, texts, images,
// settings) compared with the reviewed dump in tests/e2e/dumps. The pictures catch what is drawn wrong;
// the dumps catch a changed value that both builds of a page share. `scripts/update-dumps` rewrites both
// after a change that is meant; review the diff.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/resources/shared_module.h"
#include "ios/app/app_delegate.h"
#include "ios/app/entry_point.h"
#include "items/pages/barcode_scan_page.h"
#include "items/pages/item_detail_page.h"
#include "items/pages/scan_entry_page.h"
#include "navigation/pages/list_menu_page.h"
#include "navigation/pages/login_page.h"
#include "navigation/pages/main_master_detail_page.h"
#include "navigation/pages/menu_page.h"
#include "navigation/pages/shell_root_page.h"
#include "navigation/pages/static_pages.h"
#include "platform/headless/layout_dump.h"
#include "platform/scanner/scanner_page.h"
#include "platform/tasks/detached.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/uikit/ui_application.h"
#include "platform/uikit/window/testing/snapshot_match.h"
#include "platform/uikit/window/window_screen.h"
#include "tests/e2e/support/demo_application.h"
#include "tests/e2e/support/dump_match.h"
#include "tests/e2e/support/shown_items.h"

namespace varrowick::testing {
namespace {

namespace ui = platform::ui;
namespace uikit = platform::uikit;
namespace window = platform::uikit::window;
using platform::tasks::MainLoop;
using Screen = ui::headless::HeadlessScreen;

// A bound for a fault (a sign-in or a load that never ends), not a speed goal.
constexpr std::chrono::milliseconds kPatience{60'000};
// Longer than every fade a page or a pop-up runs.
constexpr std::chrono::milliseconds kFadesEnd{600};

const std::filesystem::path kHere = std::filesystem::path(VARROWICK_SOURCE_DIR) / "tests/e2e";

// Draws the screen and checks the picture and the laid-out tree against the stored ones.
class PageRecord {
 public:
  // `home`: the run's temporary folder, which the dumps name "<home>" (files copied into the data folder
  // are shown from there).
  PageRecord(window::WindowScreen& drawn, std::string home) : drawn_(drawn), home_(std::move(home)) {}

  // The laid-out tree as drawn now.
  std::string dump() {
    drawn_.render(1.0);
    return tree();
  }
  // `before`: what the dump records ahead of the settled screen (a state on the way there).
  void check(const std::string& name, const std::string& before = {}) {
    auto picture =
        window::testing::match_snapshot(drawn_.render(1.0).get(), kHere / "snapshots" / (name + ".png"));
    EXPECT_TRUE(picture.matches) << name << ".png: " << picture.message;
    auto stored = match_dump(before + tree(), kHere / "dumps" / (name + ".txt"));
    EXPECT_TRUE(stored.matches) << name << ".txt: " << stored.message;
  }

 private:
  std::string tree() const {
    auto text = ui::headless::layout_dump();
    for (auto at = text.find(home_); at != std::string::npos; at = text.find(home_, at)) {
      text.replace(at, home_.size(), "<home>");
    }
    return text;
  }

  window::WindowScreen& drawn_;
  std::string home_;
};

// What a road needs: the main loop, the screen the application shows its pages on, and the record.
struct Road {
  MainLoop& loop;
  Screen& screen;
  PageRecord& record;

  void wait_for(const std::string& what, const std::function<bool()>& ready) const {
    ASSERT_TRUE(loop.run_until(ready, kPatience)) << "waited in vain for " << what;
    // Fades (a page rebuilt, a pop-up shown) end before the screen is recorded.
    loop.run_until([] { return false; }, kFadesEnd);
  }
  void sign_in(const std::string& password) const {
    wait_for("the sign-in page", [&] { return screen.find_by_automation_id("UserNameEntry") != nullptr; });
    ASSERT_TRUE(screen.type_into("UserNameEntry", "demo"));
    ASSERT_TRUE(screen.type_into("Password", password));
    ASSERT_TRUE(screen.tap_text("Sign in"));
  }
  void sign_in_and_load() const {
    sign_in(DemoApplication::kDemoPassword);
    wait_for("the loaded item list", [&] { return listed(screen).size() > 1 && !screen.loading_shown(); });
  }
  void show(std::shared_ptr<ui::Page> page) const {
    ui::Application::current()->set_main_page(std::move(page));
  }
};

// Runs the application against a demo server of its own and walks `road` through it.
void walk(const std::string& name, const std::function<void(const Road&)>& road) {
  if (!first_application_of_process()) {
    GTEST_SKIP() << "the application already ran in this process against another server; run this test alone";
  }
  DemoApplication application(name);
  uikit::set_loop_runner([&](MainLoop& loop) {
    window::WindowScreen drawn(*application.launched()->screen(),
                               {{std::string(varrowick::kSharedModuleName)}});
    drawn.resize({375, 667});
    PageRecord record(drawn, application.home().string());
    road(Road{loop, application.launched()->screen()->headless(), record});
  });
  EXPECT_EQ(ios::EntryPoint::Main(0, nullptr), 0);
  uikit::set_run_policy(uikit::RunPolicy::UntilIdle);
  EXPECT_EQ(application.server().stop(), 0);
}

TEST(PageDumpsTest, TheSignInPageItsFailureAlertAndTheOverlayDialog) {
  walk("dumps-sign-in", [](const Road& road) {
    road.wait_for("the sign-in page",
                  [&] { return road.screen.find_by_automation_id("UserNameEntry") != nullptr; });
    road.record.check("sign_in");

    road.sign_in("not the password");
    road.wait_for("the failure alert", [&] { return road.screen.alert().has_value(); });
    road.record.check("sign_in_alert");
    ASSERT_TRUE(road.screen.answer_alert());

    // The dialog as it is pushed (its fade-in starts from nothing), then once shown.
    auto* login = shown_as<LoginPage>(road.screen);
    ASSERT_NE(login, nullptr);
    login->OnOpenOverlayClicked(nullptr, nullptr);
    const auto pushed = "# as pushed\n" + road.record.dump() + "# shown\n";
    road.wait_for("the overlay dialog", [&] { return road.screen.find_text("Who is counting?") != nullptr; });
    road.record.check("overlay_dialog", pushed);
  });
}

TEST(PageDumpsTest, TheItemListTheMainPagesMenuAnItemAndTheMenuPage) {
  walk("dumps-items", [](const Road& road) {
    road.sign_in_and_load();
    road.record.check("items");

    auto main = std::dynamic_pointer_cast<MainMasterDetailPage>(ui::Application::current()->main_page());
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(road.screen.open_menu());
    road.wait_for("the menu", [&] { return main->is_presented(); });
    road.record.check("main_menu");
    main->set_is_presented(false);

    auto* items = shown_as<ItemsPage>(road.screen);
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(road.screen.select_row(*items->ItemList, 0));
    road.wait_for("the item's page", [&] { return shown_as<ItemDetailPage>(road.screen) != nullptr; });
    road.record.check("item_detail");

    road.show(std::make_shared<MenuPage>());
    road.wait_for("the menu page", [&] { return shown_as<MenuPage>(road.screen) != nullptr; });
    road.record.check("menu");
  });
}

TEST(PageDumpsTest, TheScanEntryPageTheScannerAndTheBarcodeScanPage) {
  walk("dumps-scan", [](const Road& road) {
    road.sign_in_and_load();
    ASSERT_TRUE(road.screen.open_menu());
    auto main = std::dynamic_pointer_cast<ui::MasterDetailPage>(ui::Application::current()->main_page());
    ASSERT_NE(main, nullptr);
    auto menu = std::dynamic_pointer_cast<MenuPage>(main->master());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(road.screen.select_row(*menu->MenuListView, 1));
    road.wait_for("the scan entry page", [&] { return shown_as<ScanEntryPage>(road.screen) != nullptr; });
    road.record.check("scan_entry");

    ASSERT_TRUE(road.screen.tap_text("Tap here to scan a barcode"));
    road.wait_for("the scanner",
                  [&] { return shown_as<platform::scanner::ScannerPage>(road.screen) != nullptr; });
    road.record.check("scanner");
    ASSERT_TRUE(road.screen.go_back());
    road.wait_for("the scan entry page again",
                  [&] { return shown_as<ScanEntryPage>(road.screen) != nullptr; });

    auto* entry = shown_as<ScanEntryPage>(road.screen);
    platform::tasks::start_detached(entry->navigation().push_async(std::make_shared<BarcodeScanPage>()),
                                    "showing the barcode scan page");
    road.wait_for("the barcode scan page", [&] { return shown_as<BarcodeScanPage>(road.screen) != nullptr; });
    road.record.check("barcode_scan");
  });
}

TEST(PageDumpsTest, TheShellWithItsFlyoutTheListMenuAndTheStaticPages) {
  walk("dumps-shell", [](const Road& road) {
    road.sign_in_and_load();
    auto shell = std::make_shared<ShellRootPage>();
    road.show(shell);
    road.wait_for("the shell's item list",
                  [&] { return listed(road.screen).size() > 1 && !road.screen.loading_shown(); });
    road.record.check("shell");
    ASSERT_TRUE(road.screen.open_menu());
    road.wait_for("the flyout", [&] { return shell->flyout_is_presented(); });
    road.record.check("shell_flyout");

    road.show(std::make_shared<ListMenuPage>());
    road.wait_for("the list menu", [&] { return shown_as<ListMenuPage>(road.screen) != nullptr; });
    road.record.check("list_menu");
    road.show(std::make_shared<StaticPage1>());
    road.wait_for("the first static page", [&] { return shown_as<StaticPage1>(road.screen) != nullptr; });
    road.record.check("static_page1");
    road.show(std::make_shared<StaticPage2>());
    road.wait_for("the second static page", [&] { return shown_as<StaticPage2>(road.screen) != nullptr; });
    road.record.check("static_page2");
  });
}

}  // namespace
}  // namespace varrowick::testing
