// A developer changing a page's markup while the application runs: the development host program serves
// the item page's markup file on loopback, the application's start links to it, the demo user signs in
// against the demo stock server program and opens an item, and each saved version of the file reaches
// the page in front. Markup that builds rebuilds the page in place, with its view model, its place in the
// navigation stack and working controls; markup that does not leaves the page as it was, with one alert.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ios/app/app_delegate.h"
#include "ios/app/entry_point.h"
#include "items/pages/item_detail_page.h"
#include "items/pages/item_page_texts.h"
#include "livelink/navigation/navigation_names.h"
#include "livelink/service/peer_link_service.h"
#include "livelink/start/page_attached_property.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/views/image_and_box.h"
#include "platform/ui/views/text_views.h"
#include "platform/uikit/ui_application.h"
#include "tests/e2e/support/demo_application.h"
#include "tests/e2e/support/dev_host_process.h"
#include "tests/e2e/support/shown_items.h"
#include "tests/e2e/support/stored_numbers.h"

namespace varrowick::testing {
namespace {

namespace ui = platform::ui;
namespace uikit = platform::uikit;
using livelink::PageAttachedProperty;
using livelink::PeerLinkOptions;
using livelink::PeerLinkService;
using livelink::navigation_names::kErrorAlertButton;
using livelink::navigation_names::kErrorAlertTitle;

// A bound for a fault (a sign-in, a load or a frame that never comes), not a speed goal.
constexpr std::chrono::milliseconds kPatience{60'000};
constexpr std::string_view kCaption = "Counted quantity";

std::string item_page_markup() {
  std::ifstream file(std::string(VARROWICK_SOURCE_DIR) + "/items/pages/item_detail_page.xml");
  return {std::istreambuf_iterator<char>(file), {}};
}

// The item page's markup with its quantity caption changed, as a developer edits it.
std::string with_caption(const std::string& caption) {
  auto markup = item_page_markup();
  const auto at = markup.find("Text=\"" + std::string(kCaption) + "\"");
  if (at == std::string::npos) {
    throw std::runtime_error("the item page's markup has no quantity caption");
  }
  return markup.replace(at, kCaption.size() + 7, "Text=\"" + caption + "\"");
}

// The link that the application's start makes reaches the test's development host (the start's hook is
// a plain function, so the ports it needs are kept here); the application's own link comes back after.
class LinkToHost {
 public:
  explicit LinkToHost(const DevHostProcess& host) : previous_(PageAttachedProperty::start_link_) {
    options() = {.probe = {.port = host.probe_port(),
                           .connect = std::chrono::seconds(5),
                           .answer = std::chrono::seconds(5)},
                 .link_port = host.stream_port(),
                 .datagram_port = 0};
    // Made the process's link, as the application's own is: it lives until the process ends, since its
    // sockets must not go before the worker threads that serve them.
    PageAttachedProperty::start_link_ = [] {
      PeerLinkService::InstallInstance(PeerLinkService::create("127.0.0.1", options()));
      return PeerLinkService::Instance();
    };
  }
  ~LinkToHost() { PageAttachedProperty::start_link_ = previous_; }
  LinkToHost(const LinkToHost&) = delete;
  LinkToHost& operator=(const LinkToHost&) = delete;

 private:
  static PeerLinkOptions& options() {
    static PeerLinkOptions kept;
    return kept;
  }
  PageAttachedProperty::LinkStarter previous_;
};

// The texts of the labels below `element`, in tree order; the last is the counted quantity.
void collect_label_texts(const ui::Element& element, std::vector<std::string>& texts) {
  if (const auto* label = dynamic_cast<const ui::Label*>(&element)) {
    texts.push_back(label->text());
  }
  for (const auto& child : element.logical_children()) {
    collect_label_texts(*child, texts);
  }
}

std::string shown_quantity(const ui::Element& page) {
  std::vector<std::string> texts;
  collect_label_texts(page, texts);
  return texts.empty() ? std::string() : texts.back();
}

bool tap_icon(ui::headless::HeadlessScreen& screen, const std::string& name) {
  auto* icon = screen.find<ui::Image>([&](const ui::Image& image) {
    return image.source() && image.source()->describe() == "resource:Varrowick/" + name;
  });
  return icon != nullptr && screen.tap(*icon);
}

// The demo user signs in and opens the first item of the list, and the link has connected to the host:
// the item's page, or none (with the failure recorded) when the road fails.
std::shared_ptr<ItemDetailPage> open_first_item(platform::tasks::MainLoop& loop,
                                                ui::headless::HeadlessScreen& screen, DevHostProcess& host) {
  if (!loop.run_until([&] { return screen.find_by_automation_id("UserNameEntry") != nullptr; }, kPatience) ||
      !screen.type_into("UserNameEntry", "demo") ||
      !screen.type_into("Password", DemoApplication::kDemoPassword) || !screen.tap_text("Sign in") ||
      !loop.run_until([&] { return listed(screen).size() > 1 && !screen.loading_shown(); }, kPatience)) {
    ADD_FAILURE() << "the demo user did not get to the item list:\n" << screen.dump();
    return nullptr;
  }
  auto* items = shown_as<ItemsPage>(screen);
  if (items == nullptr || !screen.select_row(*items->ItemList, 0) ||
      !loop.run_until([&] { return shown_as<ItemDetailPage>(screen) != nullptr; }, kPatience)) {
    ADD_FAILURE() << "the first item did not open:\n" << screen.dump();
    return nullptr;
  }
  if (!loop.run_until([&] { return host.connections() == 1; }, kPatience)) {
    ADD_FAILURE() << "the link did not connect to the host:\n" << host.printed();
    return nullptr;
  }
  return std::dynamic_pointer_cast<ItemDetailPage>(shown_as<ItemDetailPage>(screen)->shared_from_this());
}

// Runs `steps` in the application's main loop, the demo server and the host started and linked.
void run_application(
    DemoApplication& application,
    const std::function<void(platform::tasks::MainLoop&, ui::headless::HeadlessScreen&)>& steps) {
  uikit::set_loop_runner(
      [&](platform::tasks::MainLoop& loop) { steps(loop, application.launched()->screen()->headless()); });
  EXPECT_EQ(ios::EntryPoint::Main(0, nullptr), 0);
  uikit::set_run_policy(uikit::RunPolicy::UntilIdle);
}

TEST(PageUpdateTest, TheItemPageIsRebuiltFromTheSavedMarkupAndKeepsItsModelPlaceAndControls) {
  if (!first_application_of_process()) {
    GTEST_SKIP() << "the application already ran in this process against another server; run this test alone";
  }
  DemoApplication application("page-update");
  DevHostProcess host("page-update", item_page_markup());
  LinkToHost link(host);
  std::int32_t item_id = -1;
  double submitted = -1;
  run_application(application, [&](platform::tasks::MainLoop& loop, ui::headless::HeadlessScreen& screen) {
    auto page = open_first_item(loop, screen, host);
    ASSERT_TRUE(page);

    // Counted once before the change: the count the page keeps is not the one the server sent.
    const auto model = page->ViewModel();
    const auto start = model->Quantity();
    ASSERT_TRUE(tap_icon(screen, "plus.png"));
    ASSERT_EQ(model->Quantity(), start + 1);
    const auto counted_text = shown_quantity(*page);
    const auto stack = page->navigation().navigation_stack();
    const auto old_content = page->content();

    host.save(with_caption("Quantity on the shelf"));
    ASSERT_TRUE(
        loop.run_until([&] { return screen.find_text("Quantity on the shelf") != nullptr; }, kPatience))
        << screen.dump() << host.printed();

    // The same page object in the same place of the same stack, with the same view model and count,
    // showing a new tree.
    EXPECT_EQ(screen.shown_page(), page.get());
    EXPECT_EQ(page->navigation().navigation_stack(), stack);
    EXPECT_EQ(page->ViewModel(), model);
    EXPECT_EQ(page->binding_context().object(), model);
    EXPECT_EQ(model->Quantity(), start + 1);
    EXPECT_NE(page->content(), old_content);
    EXPECT_EQ(page->content()->parent(), page.get());
    EXPECT_EQ(screen.find_text(kCaption), nullptr);
    EXPECT_EQ(shown_quantity(*page), counted_text);
    EXPECT_FALSE(screen.alert());

    // The rebuilt controls count the kept model, and the toolbar item submits it.
    ASSERT_TRUE(tap_icon(screen, "plus.png"));
    EXPECT_EQ(model->Quantity(), start + 2);
    EXPECT_NE(shown_quantity(*page), counted_text);
    item_id = model->Item()->Id.value_or(-1);
    submitted = start + 2;
    ASSERT_TRUE(screen.tap_toolbar_item(kSubmitCaption));
    ASSERT_TRUE(loop.run_until([&] { return screen.alert().has_value(); }, kPatience));
    EXPECT_EQ(screen.alert()->title, kSuccessAlertTitle);
    EXPECT_EQ(screen.alert()->message, kSubmitSuccessMessage);
    ASSERT_TRUE(screen.answer_alert());
    EXPECT_TRUE(loop.run_until([&] { return shown_as<ItemsPage>(screen) != nullptr; }, kPatience));
  });
  EXPECT_EQ(application.server().stop(), 0);
  // Read after the server stopped: what it stored.
  ASSERT_GE(item_id, 0);
  EXPECT_EQ(query_number(application.database(),
                         "SELECT quantity FROM items WHERE id = " + std::to_string(item_id)),
            static_cast<long long>(submitted));
}

TEST(PageUpdateTest, MarkupThatCannotBeBuiltShowsOneAlertAndTheItemPageStaysAsItWas) {
  if (!first_application_of_process()) {
    GTEST_SKIP() << "the application already ran in this process against another server; run this test alone";
  }
  DemoApplication application("page-update-error");
  DevHostProcess host("page-update-error", item_page_markup());
  LinkToHost link(host);
  run_application(application, [&](platform::tasks::MainLoop& loop, ui::headless::HeadlessScreen& screen) {
    auto page = open_first_item(loop, screen, host);
    ASSERT_TRUE(page);
    const auto model = page->ViewModel();
    const auto start = model->Quantity();
    const auto stack = page->navigation().navigation_stack();
    const auto content = page->content();
    const auto shown = screen.dump();

    // A file saved half edited, not even well-formed: refused before anything is tried, without an
    // alert. Then a type that does not exist: the one alert. Frames are applied in order, so the alert
    // in front is the second's.
    auto unclosed = with_caption("Half edited");
    unclosed.erase(unclosed.rfind("</StackLayout>"), std::string_view("</StackLayout>").size());
    host.save(unclosed);
    ASSERT_TRUE(loop.run_until([&] { return host.sent() == 1; }, kPatience)) << host.printed();
    auto broken = with_caption("Never shown");
    broken.insert(broken.rfind("</StackLayout>"), "<Gadget />");
    host.save(broken);
    ASSERT_TRUE(loop.run_until([&] { return screen.alert().has_value(); }, kPatience)) << host.printed();
    const auto alert = *screen.alert();
    EXPECT_EQ(alert.title, kErrorAlertTitle);
    EXPECT_EQ(alert.cancel, kErrorAlertButton);
    EXPECT_NE(alert.message.find("Gadget"), std::string::npos) << alert.message;

    EXPECT_EQ(screen.shown_page(), page.get());
    EXPECT_EQ(page->navigation().navigation_stack(), stack);
    EXPECT_EQ(page->content(), content);
    EXPECT_EQ(page->ViewModel(), model);
    ASSERT_TRUE(screen.answer_alert());
    loop.run_until([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(screen.alert()) << "one alert for one failure";
    EXPECT_EQ(screen.dump(), shown);
    EXPECT_EQ(host.sent(), 2);

    ASSERT_TRUE(tap_icon(screen, "plus.png"));
    EXPECT_EQ(model->Quantity(), start + 1);
  });
}

}  // namespace
}  // namespace varrowick::testing
