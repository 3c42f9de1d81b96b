#pragma once
// What the navigation tests start from: an empty settings folder, the main loop, a headless screen and
// the stock server that the process's data service talks to, emptied for each test; the application is
// started by the test, as a head would start it.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/headless/headless_screen.h"
#include "platform/tasks/main_loop.h"
#include "tests/app/app_fixture.h"
#include "tests/navigation/stock_server.h"

namespace varrowick::testing {

class NavigationFixture : public AppFixture {
 protected:
  NavigationFixture() { server_.reset(); }
  // A load still running (the item list in front of a new main page) ends here rather than in the next
  // test of the process, where its indicator would be counted.
  ~NavigationFixture() override {
    const auto& dialogs = platform::dialogs::DialogService::instance();
    loop_.run_until([&] { return dialogs.hide_count() >= dialogs.show_count(); }, std::chrono::seconds(5));
  }

  // A new application (its first page from the stored flag), shown on the screen.
  void start_app() {
    app_ = std::make_shared<App>();
    screen_.start();
  }
  template <class P>
  std::shared_ptr<P> main_page_as() const {
    return std::dynamic_pointer_cast<P>(app_->main_page());
  }
  // Runs the main loop until `done` or a few seconds have passed; the last answer of `done`.
  bool run_until(const std::function<bool()>& done) { return loop_.run_until(done, std::chrono::seconds(5)); }

  platform::tasks::MainLoop loop_;
  StockServer& server_ = StockServer::instance();
  std::shared_ptr<App> app_;
  platform::ui::headless::HeadlessScreen screen_;
};

}  // namespace varrowick::testing
