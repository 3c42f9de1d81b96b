#pragma once
// What the item pages' tests start from: the application with its resources (pages look their colours
// and sizes up there), a headless screen, the main loop, and the stock server double that the process's
// data service talks to, emptied for each test.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/data/item_record.h"
#include "items/pages/items_page.h"
#include "platform/headless/headless_screen.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/pages/navigation_page.h"
#include "tests/app/app_fixture.h"
#include "tests/items/stock_server_double.h"

namespace varrowick::testing {

inline ItemRecordPtr make_record(std::int32_t id, std::optional<std::string> title,
                                 std::optional<double> quantity = std::nullopt,
                                 std::optional<std::string> details = std::nullopt) {
  auto record = std::make_shared<ItemRecord>();
  record->Id = id;
  record->Title = std::move(title);
  record->Quantity = quantity;
  record->Details = std::move(details);
  return record;
}

// The texts of the labels below `element`, in tree order.
std::vector<std::string> label_texts(const platform::ui::Element& element);

class ItemPagesFixture : public AppFixture {
 protected:
  ItemPagesFixture();

  // A new item list page at the root of a navigation stack on screen, as the main page shows it.
  std::shared_ptr<ItemsPage> show_items_page();
  // Runs the main loop until `done` or a minute has passed (a bound for a fault, not a speed goal on a busy
  // machine); the last answer of `done`.
  bool run_until(const std::function<bool()>& done);
  // Runs the main loop until the page's view model is no longer working.
  bool run_until_loaded(const ItemsPage& page);
  platform::ui::Page* shown_page() { return screen_.shown_page(); }
  // Taps the icon whose source is the embedded image `name` (the quantity buttons).
  bool tap_icon(const std::string& name);
  bool run_until_alert() {
    return run_until([&] { return screen_.alert().has_value(); });
  }

  platform::tasks::MainLoop loop_;
  StockServerDouble& server_ = StockServerDouble::instance();
  std::shared_ptr<App> app_;
  platform::ui::headless::HeadlessScreen screen_;
};

}  // namespace varrowick::testing
