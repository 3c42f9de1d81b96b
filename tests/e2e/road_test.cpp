// The road a person takes, in the real window under Xvfb against the demo stock server program: sign in
// as the demo user with the mouse and the keyboard (Tab to the password), and the server's session.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "core/resources/shared_module.h"
#include "ios/app/app_delegate.h"
#include "ios/app/entry_point.h"
#include "platform/tasks/main_loop.h"
#include "platform/uikit/ui_application.h"
#include "platform/uikit/window/window_head.h"
#include "tests/platform/uikit/window/support/gallery.h"
#include "tests/platform/uikit/window/support/xvfb.h"
#include "tests/server/support/server_process.h"

namespace varrowick::testing {
namespace {

namespace ui = platform::ui;
namespace uikit = platform::uikit;
namespace window = platform::uikit::window;
using window::testing::run_on_display;
using window::testing::Xvfb;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(30);
constexpr const char* kDemoPassword = "varrowick-demo";

// The person at the window: xdotool's pointer and keys; what is on screen asked on the main thread.
class Person {
 public:
  Person(const Xvfb& display, ios::AppDelegate& application) : display_(display), application_(application) {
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
  void wait_for(const std::string& what, std::function<bool(ui::headless::HeadlessScreen&)> ready) const {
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
    const auto at = look<window::Point>([&](auto& screen) {
      return window::testing::centre_of(dynamic_cast<ui::VisualElement&>(*find(screen)));
    });
    run_on_display(display_, "xdotool mousemove --window " + window_ + " " +
                                 std::to_string(static_cast<int>(at.x)) + " " +
                                 std::to_string(static_cast<int>(at.y)) + " click 1");
  }
  void type(const std::string& text) const {
    run_on_display(display_, "xdotool type --delay 15 '" + text + "'");
  }
  void key(const std::string& name) const { run_on_display(display_, "xdotool key --delay 15 " + name); }

 private:
  const Xvfb& display_;
  ios::AppDelegate& application_;
  std::string window_;
};

// One number from the database.
long long query_number(const std::filesystem::path& database, const std::string& sql) {
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(database.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(raw);
    throw std::runtime_error("cannot open " + database.string());
  }
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, &sqlite3_close);
  sqlite3_stmt* raw_statement = nullptr;
  if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw_statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db.get()));
  }
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw_statement, &sqlite3_finalize);
  return sqlite3_step(statement.get()) == SQLITE_ROW ? sqlite3_column_int64(statement.get(), 0) : -1;
}

TEST(RoadTest, TheDemoUserSignsInInTheWindowAgainstTheDemoServer) {
  const auto home = std::filesystem::temp_directory_path() / ("varrowick-road-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  const auto database = home / "stock.db";
  ServerProcess server({"--db", database.string()},
                       {"VARROWICK_DEMO_PASSWORD=" + std::string(kDemoPassword)});
  Xvfb display;
  ASSERT_EQ(setenv("DISPLAY", display.display().c_str(), 1), 0);
  ASSERT_EQ(setenv("VARROWICK_SERVER_URL", server.url().c_str(), 1), 0);
  ASSERT_EQ(setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1), 0);
  ASSERT_EQ(setenv("XDG_DATA_HOME", (home / "data").c_str(), 1), 0);

  std::shared_ptr<ios::AppDelegate> launched;
  uikit::NativeClassRegistry::instance().register_class(ios::AppDelegateClassName, [&launched] {
    launched = std::make_shared<ios::AppDelegate>();
    return launched;
  });
  std::string failure;
  uikit::set_loop_runner([&](platform::tasks::MainLoop& loop) {
    window::WindowHead head(*launched->screen(), ui::Size{375, 667}, 1.0,
                            {{std::string(varrowick::SharedModuleName)}});
    std::thread user([&] {
      try {
        Person person(display, *launched);
        person.click("the user name entry",
                     [](auto& screen) { return screen.find_by_automation_id("UserNameEntry"); });
        person.type("demo");
        person.key("Tab");
        person.type(kDemoPassword);
        person.click("the sign-in control", [](auto& screen) { return screen.find_text("Sign in"); });
        // The server knows the session once the sign-in went through. (The main page that follows needs the
        // item pages.)
        const auto deadline = Clock::now() + kPatience;
        while (query_number(database, "SELECT count(*) FROM sessions") < 1) {
          if (Clock::now() > deadline) {
            throw std::runtime_error("the server saw no sign-in");
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
      } catch (const std::exception& e) {
        failure = e.what();
      }
      platform::tasks::post_to_main([] { uikit::UIApplication::shared()->terminate(); });
    });
    head.run(loop);
    user.join();
  });
  EXPECT_EQ(ios::EntryPoint::Main(0, nullptr), 0);
  uikit::set_run_policy(uikit::RunPolicy::until_idle);
  unsetenv("DISPLAY");
  EXPECT_EQ(failure, "");
  EXPECT_EQ(server.stop(), 0);
  EXPECT_EQ(query_number(database, "SELECT count(*) FROM sessions"), 1);
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace varrowick::testing
