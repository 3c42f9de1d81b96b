/*
 * Runs popups through pushing, fading, stacking and popping on a real main loop. The application
 * and its main page must exist first, since popups are pushed through a page's navigation and
 * become children of the application.
 */
#include "platform/popup/popup_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/tasks/main_loop.h"
#include "platform/ui/pages/application.h"

namespace platform {
namespace {

class PopupTest : public ::testing::Test {
 protected:
  // The popup stack is shared by the whole process, so it is emptied here, while the loop and
  // application members still exist.
  void TearDown() override { popup::PopupNavigation::instance().clear(); }
  tasks::MainLoop loop_;
  std::shared_ptr<ui::Application> app_ = std::make_shared<ui::Application>();
};

TEST_F(PopupTest, PopupsStackAboveTheMainPageWithAndWithoutAnimation) {
  auto main = std::make_shared<ui::ContentPage>();
  app_->set_main_page(main);
  app_->send_start();
  auto& popups = popup::PopupNavigation::instance();
  auto first = std::make_shared<popup::PopupPage>();
  loop_.run_until_complete(popup::push_popup_async(main->navigation(), first, false));
  EXPECT_EQ(first->opacity(), 1.0);
  auto second = std::make_shared<popup::PopupPage>();
  auto push = popup::push_popup_async(main->navigation(), second);
  // The loop has not run to the end of the push yet, so the fade cannot be complete.
  EXPECT_LT(second->opacity(), 1.0);  // fading in
  loop_.run_until_complete(push);
  EXPECT_EQ(second->opacity(), 1.0);
  EXPECT_EQ(popups.popup_stack(), (std::vector<std::shared_ptr<popup::PopupPage>>{first, second}));
  EXPECT_TRUE(main->is_shown());
  EXPECT_TRUE(second->is_shown());
  EXPECT_EQ(second->parent(), app_.get());
  loop_.run_until_complete(popup::pop_popup_async(second->navigation()));
  EXPECT_FALSE(second->is_shown());
  EXPECT_EQ(second->opacity(), 0.0);
  EXPECT_EQ(popups.popup_stack().size(), 1u);
  loop_.run_until_complete(popups.pop_async(false));
  // Both popups have been popped by now, so a further pop finds an empty stack.
  EXPECT_THROW(loop_.run_until_complete(popups.pop_async()), InvalidOperationError);
  EXPECT_THROW(loop_.run_until_complete(popups.push_async(nullptr)), ArgumentNullError);
}

}  // namespace
}  // namespace platform
