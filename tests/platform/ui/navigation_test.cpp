/*
 * Checks navigation end to end: pushing and popping pages on a navigation stack and on the modal
 * stack, which pages appear and disappear, and alerts that wait for an answer. Logged pages append
 * their name with "+" or "-" to the fixture's log, so comparing one vector checks both who was
 * notified and in what order. Navigation returns tasks, which the fixture's main loop runs to
 * completion. Pages are told they appear only once send_start has run, so tests that compare the
 * log start the application first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tasks/main_loop.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/ui/pages/navigation_page.h"
#include "platform/ui/services/alerts.h"
#include "platform/ui/views/text_views.h"

namespace platform::ui {
namespace {

// A page that writes its appearing and disappearing into a shared log.
class LoggedPage : public ContentPage {
  PLATFORM_RTTI_OBJECT(LoggedPage)
 public:
  LoggedPage(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {
    // Reads the member, because the parameter has already been moved from.
    set_title(name_);
  }

 protected:
  void on_appearing() override { log_.push_back(name_ + "+"); }
  void on_disappearing() override { log_.push_back(name_ + "-"); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class NavigationTest : public ::testing::Test {
 protected:
  // The alert service is one instance shared by all tests, so an alert left unanswered by a failed
  // test would otherwise be at the front in the next.
  void TearDown() override { AlertService::instance().clear(); }
  tasks::MainLoop loop_;
  std::shared_ptr<Application> app_ = std::make_shared<Application>();
  std::vector<std::string> log_;
};

// The pages are taken by value so that the coroutine's own frame keeps them alive while it is
// suspended.
tasks::Task<std::string> push_then_pop(std::shared_ptr<Page> from, std::shared_ptr<Page> next) {
  co_await from->navigation().push_async(next);
  auto popped = co_await from->navigation().pop_async();
  co_return popped->title();
}

TEST_F(NavigationTest, PushAndPopAreAwaitableAndMoveAppearing) {
  auto root = std::make_shared<LoggedPage>("root", log_);
  auto stack = std::make_shared<NavigationPage>(root);
  app_->set_main_page(stack);
  app_->send_start();
  auto next = std::make_shared<LoggedPage>("next", log_);
  auto task = root->navigation().push_async(next);
  EXPECT_FALSE(task.is_completed());  // finishes on a later turn of the main loop
  // The stack already shows the new page although the task is still pending; only completion waits
  // for the loop.
  EXPECT_EQ(stack->current_page(), next);
  loop_.run_until_complete(task);
  EXPECT_EQ(next->navigation().navigation_stack().size(), 2u);
  auto popped = loop_.run_until_complete(next->navigation().pop_async());
  EXPECT_EQ(popped, next);
  EXPECT_EQ(stack->current_page(), root);
  EXPECT_EQ(next->parent(), nullptr);
  // Start gives root+, the push root- and next+, the pop next- and root+. Compared before the next
  // push, which logs more.
  EXPECT_EQ(log_, (std::vector<std::string>{"root+", "root-", "next+", "next-", "root+"}));
  EXPECT_EQ(loop_.run_until_complete(push_then_pop(root, std::make_shared<LoggedPage>("third", log_))),
            "third");
}

TEST_F(NavigationTest, NavigationFailuresFaultTheTask) {
  auto lonely = std::make_shared<ContentPage>();
  auto task = lonely->navigation().push_async(std::make_shared<ContentPage>());
  // Outside a navigation page the failure is in the task as soon as it is returned, so no loop
  // turn is needed and get() rethrows it.
  ASSERT_TRUE(task.is_faulted());
  EXPECT_THROW(task.get(), InvalidOperationError);
  auto root = std::make_shared<ContentPage>();
  auto stack = std::make_shared<NavigationPage>(root);
  // The root cannot be popped, nor can a page already on the stack be pushed again.
  EXPECT_THROW(loop_.run_until_complete(root->navigation().pop_async()), InvalidOperationError);
  EXPECT_THROW(loop_.run_until_complete(root->navigation().push_async(root)), InvalidOperationError);
  EXPECT_THROW(loop_.run_until_complete(root->navigation().push_async(nullptr)), ArgumentNullError);
}

TEST_F(NavigationTest, ContainerPagesPassAppearingToWhatTheyShow) {
  auto main = std::make_shared<MasterDetailPage>();
  main->set_master(std::make_shared<LoggedPage>("menu", log_));
  main->set_detail(std::make_shared<NavigationPage>(std::make_shared<LoggedPage>("items", log_)));
  app_->set_main_page(main);
  EXPECT_TRUE(log_.empty());  // nothing is on screen before the application starts
  app_->send_start();
  // Swapping the detail on screen logs items- and scan+ only; the menu stays visible and logs
  // nothing until the whole main page is replaced.
  main->set_detail(std::make_shared<NavigationPage>(std::make_shared<LoggedPage>("scan", log_)));
  app_->set_main_page(std::make_shared<LoggedPage>("login", log_));
  EXPECT_EQ(log_,
            (std::vector<std::string>{"menu+", "items+", "items-", "scan+", "menu-", "scan-", "login+"}));
}

tasks::Task<std::vector<std::string>> two_alerts(std::shared_ptr<Page> page) {
  std::vector<std::string> steps;
  co_await page->display_alert("First", "one", "OK");
  steps.emplace_back("first closed");
  co_await page->display_alert("Second", "two", "Close");
  steps.emplace_back("second closed");
  co_return steps;
}

TEST_F(NavigationTest, AlertsWaitForTheirAnswerInOrder) {
  auto page = std::make_shared<ContentPage>();
  auto task = two_alerts(page);
  auto& alerts = AlertService::instance();
  // The coroutine runs up to its first co_await when called, so the first alert is waiting before
  // the loop has turned.
  ASSERT_TRUE(alerts.front());
  EXPECT_EQ(alerts.front()->title, "First");
  EXPECT_EQ(alerts.front()->page, page.get());
  EXPECT_FALSE(task.is_completed());
  EXPECT_TRUE(alerts.answer());
  // Answering resumes the coroutine within the call, so the second alert is already at the front.
  EXPECT_EQ(alerts.front()->cancel, "Close");
  EXPECT_TRUE(alerts.answer());
  EXPECT_FALSE(alerts.answer());
  EXPECT_EQ(loop_.run_until_complete(task), (std::vector<std::string>{"first closed", "second closed"}));
}

TEST_F(NavigationTest, ModalPagesStackOverTheMainPage) {
  app_->set_main_page(std::make_shared<LoggedPage>("main", log_));
  app_->send_start();
  auto modal = std::make_shared<LoggedPage>("modal", log_);
  loop_.run_until_complete(app_->main_page()->navigation().push_modal_async(modal));
  EXPECT_EQ(modal->navigation().modal_stack().size(), 1u);
  EXPECT_EQ(loop_.run_until_complete(modal->navigation().pop_modal_async()), modal);
  // The modal stack is empty again by now; the main page does not count as part of it.
  EXPECT_THROW(loop_.run_until_complete(modal->navigation().pop_modal_async()), InvalidOperationError);
  EXPECT_EQ(log_, (std::vector<std::string>{"main+", "main-", "modal+", "modal-", "main+"}));
}

}  // namespace

PLATFORM_RTTI_REGISTER(LoggedPage, "Tests.Ui.LoggedPage", "Tests.Ui") {
  type.base<ContentPage>();
}

}  // namespace platform::ui
