// Signing in and out through the headless screen, against a stock server on a loopback port.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "core/data/server_protocol.h"
#include "core/data/stored_settings.h"
#include "navigation/navigation_texts.h"
#include "navigation/page_types.h"
#include "navigation/pages/login_page.h"
#include "navigation/pages/logout_page.h"
#include "navigation/pages/main_master_detail_page.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/prefs/preferences_store.h"
#include "tests/navigation/navigation_fixture.h"

namespace varrowick {
namespace {

namespace ui = platform::ui;
using platform::prefs::application_preferences;

class SignInTest : public testing::NavigationFixture {
 protected:
  SignInTest() { server_.add_user("ada", "s3cret", "token-ada"); }

  std::shared_ptr<LoginPage> login_page() const { return main_page_as<LoginPage>(); }
  void type_credentials(const std::string& user, const std::string& password) {
    ASSERT_TRUE(screen_.type_into(kUserNamePlaceholder, user));
    ASSERT_TRUE(screen_.type_into(kPasswordPlaceholder, password));
  }
  bool tap_sign_in() { return screen_.tap_text(kSignInText); }
  bool run_until_alert() {
    return run_until([&] { return screen_.alert().has_value(); });
  }
  // The process's data service takes the server's address when it is first used, so a sign-in against
  // another address is a fresh process whose first sign-in goes there. It must end with `message` in the
  // failure alert's title and with `button`, the page usable and nothing sent to the test's server.
  int sign_in_that_is_not_answered(std::string_view message, std::string_view button) {
    start_app();
    auto page = login_page();
    page->view_model()->SetUserName("ada");
    page->view_model()->SetPassword("s3cret");
    if (!tap_sign_in() || !run_until_alert()) {
      std::cerr << "no alert after the sign-in\n";
      return 1;
    }
    const auto alert = *screen_.alert();
    if (alert.title != kSignInFailureTitle || alert.message != message || alert.cancel != button) {
      std::cerr << "the alert says \"" << alert.title << "\", \"" << alert.message << "\", \"" << alert.cancel
                << "\"\n";
      return 1;
    }
    bool usable = !page->view_model()->IsWorking() && !screen_.loading_shown() && app_->main_page() == page &&
                  screen_.answer_alert() && page->UserNameEntry->text() == "ada" &&
                  !application_preferences().get_flag(SignedInFlagKey, false) &&
                  server_.sign_in_bodies().empty();
    std::cerr << (usable ? "" : "the sign-in page is not left usable\n");
    return usable ? 0 : 1;
  }
  static const platform::dialogs::DialogService& dialogs() {
    return platform::dialogs::DialogService::instance();
  }
};

TEST_F(SignInTest, AFirstStartShowsAnEmptySignInPage) {
  start_app();
  auto page = login_page();
  ASSERT_TRUE(page);
  EXPECT_EQ(screen_.shown_page(), page.get());
  auto shown = screen_.dump();
  EXPECT_NE(shown.find("entry \"\" placeholder \"User name\"\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("entry \"\" placeholder \"Password\" password\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("label \"Sign in\""), std::string::npos) << shown;
  EXPECT_EQ(page->view_model()->UserName(), std::nullopt);
  EXPECT_EQ(page->view_model()->Password(), std::nullopt);
}

TEST_F(SignInTest, TypedTextsReachTheViewModelAndThePasswordIsMasked) {
  start_app();
  type_credentials("ada", "s3cret");
  auto view_model = login_page()->view_model();
  EXPECT_EQ(view_model->UserName(), "ada");
  EXPECT_EQ(view_model->Password(), "s3cret");
  auto shown = screen_.dump();
  EXPECT_NE(shown.find("entry \"\u2022\u2022\u2022\u2022\u2022\u2022\" placeholder \"Password\" password"),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("s3cret"), std::string::npos);
}

TEST_F(SignInTest, OnlyTheSignInFrameSignsIn) {
  start_app();
  // The frames around the entries take no taps; the sign-in frame takes them anywhere, its label too.
  EXPECT_FALSE(screen_.tap(*login_page()->UserNameEntry->parent()));
  EXPECT_FALSE(screen_.tap(*login_page()->PasswordEntry->parent()->parent()));
  EXPECT_TRUE(server_.sign_in_bodies().empty());
  ASSERT_TRUE(tap_sign_in());
  EXPECT_TRUE(server_.wait_for_sign_ins(1));
}

TEST_F(SignInTest, ARefusedSignInShowsTheFailureAlertAndKeepsWhatWasTyped) {
  struct Case {
    const char* user;
    const char* password;
    const char* body;
  };
  start_app();
  auto page = login_page();
  std::size_t attempts = 0;
  for (const Case& c : {Case{"ada", "wrong", R"({"Password":"wrong","UserName":"ada"})"},
                        Case{"bob", "s3cret", R"({"Password":"s3cret","UserName":"bob"})"},
                        Case{nullptr, nullptr, R"({"Password":null,"UserName":null})"}}) {
    if (c.user != nullptr) {
      type_credentials(c.user, c.password);
    } else {
      page->view_model()->SetUserName(std::nullopt);
      page->view_model()->SetPassword(std::nullopt);
    }
    ASSERT_TRUE(tap_sign_in());
    ++attempts;
    ASSERT_TRUE(run_until_alert()) << c.body;
    EXPECT_EQ(server_.sign_in_bodies().back(), c.body);
    auto alert = screen_.alert();
    EXPECT_EQ(alert->title, kSignInFailureTitle);
    EXPECT_EQ(alert->message, kSignInFailureMessage);
    EXPECT_EQ(alert->cancel, kSignInFailureButton);
    EXPECT_EQ(alert->page, page.get());
    // Busy and the indicator were cleared before the alert.
    EXPECT_FALSE(page->view_model()->IsWorking());
    EXPECT_FALSE(screen_.loading_shown());
    EXPECT_EQ(dialogs().show_count(), attempts);
    EXPECT_EQ(dialogs().hide_count(), attempts);
    ASSERT_TRUE(screen_.answer_alert());
    EXPECT_EQ(app_->main_page(), page);
    EXPECT_EQ(page->UserNameEntry->text(), c.user != nullptr ? c.user : "");
    EXPECT_EQ(page->PasswordEntry->text(), c.password != nullptr ? c.password : "");
  }
  EXPECT_FALSE(application_preferences().get_flag(SignedInFlagKey, false));
  EXPECT_EQ(application_preferences().get_text(UserNameKey, "none"), "none");
}

TEST_F(SignInTest, ASignInThatFailsWithAnErrorLeavesThePageUsable) {
  server_.set_broken_sign_in(true);
  start_app();
  auto page = login_page();
  type_credentials("ada", "s3cret");
  ASSERT_TRUE(tap_sign_in());
  ASSERT_TRUE(run_until_alert());
  EXPECT_EQ(screen_.alert()->title, kSignInFailureTitle);
  EXPECT_EQ(screen_.alert()->message, kSignInErrorMessage);
  EXPECT_FALSE(page->view_model()->IsWorking());
  EXPECT_FALSE(screen_.loading_shown());
  EXPECT_FALSE(application_preferences().get_flag(SignedInFlagKey, false));
  ASSERT_TRUE(screen_.answer_alert());

  server_.set_broken_sign_in(false);
  ASSERT_TRUE(tap_sign_in());
  EXPECT_TRUE(run_until([&] { return main_page_as<MainMasterDetailPage>() != nullptr; }));
}

TEST_F(SignInTest, ASignInThatIsNotAnsweredSaysWhyAndLeavesThePageUsable) {
  struct Case {
    std::string server_url;
    std::string_view message;
    std::string_view button;
  };
  // 0.0.0.0 is not a loopback address, yet a connection to it would reach this machine: should the
  // refusal fail, the request lands on the test's own server instead of leaving the machine.
  const std::string port = server_.base_url().substr(server_.base_url().rfind(':'));
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : {Case{testing::refusing_base_url(), kSignInErrorMessage, kSignInErrorButton},
                        Case{"http://0.0.0.0" + port, kSignInInsecureMessage, kSignInFailureButton}}) {
    EXPECT_EXIT(
        {
          ::setenv(server_protocol::kServerUrlVariable, c.server_url.c_str(), 1);
          exit_child(sign_in_that_is_not_answered(c.message, c.button));
        },
        ::testing::ExitedWithCode(0), "")
        << c.server_url;
  }
}

TEST_F(SignInTest, ASuccessfulSignInOpensTheMainPageAndARestartOpensOnIt) {
  start_app();
  std::weak_ptr<LoginPage> old_page = login_page();
  type_credentials("ada", "s3cret");
  ASSERT_TRUE(tap_sign_in());
  ASSERT_TRUE(run_until([&] { return main_page_as<MainMasterDetailPage>() != nullptr; }));
  EXPECT_FALSE(screen_.alert());
  // The sign-in hid the indicator; the item list's first load may show it again for a moment.
  EXPECT_TRUE(run_until([&] { return !screen_.loading_shown(); }));
  // The item list is the first detail, and the page in front.
  ASSERT_TRUE(screen_.shown_page());
  EXPECT_EQ(&screen_.shown_page()->runtime_type(), find_page_type(kItemsPageTypeName));
  // The sign-in page and its view model went with the old page tree.
  EXPECT_TRUE(old_page.expired());
  auto settings = application_preferences();
  EXPECT_TRUE(settings.get_flag(SignedInFlagKey, false));
  EXPECT_EQ(settings.get_text(UserNameKey, ""), "ada");
  EXPECT_EQ(settings.get_text(SignInResultKey, ""), "welcome ada");
  EXPECT_EQ(settings.get_text(RequestValueKey, ""), "token-ada");

  app_.reset();
  start_app();
  EXPECT_TRUE(main_page_as<MainMasterDetailPage>());
}

TEST_F(SignInTest, AttemptsRunSideBySideAndNoneKeepsTheGoneSignInPage) {
  start_app();
  std::weak_ptr<LoginPage> page = login_page();
  auto view_model = login_page()->view_model();
  server_.hold_sign_ins();
  type_credentials("ada", "wrong");
  ASSERT_TRUE(tap_sign_in());
  ASSERT_TRUE(server_.wait_for_sign_ins(1));
  // The flag is not tested: a second attempt starts while the first runs.
  EXPECT_TRUE(view_model->IsWorking());
  type_credentials("ada", "s3cret");
  ASSERT_TRUE(tap_sign_in());
  ASSERT_TRUE(server_.wait_for_sign_ins(2));
  EXPECT_TRUE(screen_.loading_shown());
  std::weak_ptr<LoginViewModel> weak_view_model = view_model;
  view_model.reset();

  // Whichever answer comes first, the accepted one opens the main page; a refusal that arrives after it
  // shows nothing, and one that arrived before leaves an alert that keeps no page alive.
  server_.release_sign_ins();
  ASSERT_TRUE(run_until([&] { return main_page_as<MainMasterDetailPage>() && weak_view_model.expired(); }));
  EXPECT_TRUE(page.expired());
  // Each attempt showed and hid the indicator once (the item list's first load may add a pair). The
  // indicator is one flag, not a count: a refusal arriving after the item list began loading clears it
  // early, so the wait is on the counts, not on the flag.
  ASSERT_TRUE(run_until([&] { return dialogs().hide_count() >= dialogs().show_count(); }));
  EXPECT_GE(dialogs().show_count(), 2u);
  EXPECT_EQ(dialogs().hide_count(), dialogs().show_count());
}

TEST_F(SignInTest, CreatingALogoutPageSignsOutAndKeepsTheRequestValue) {
  start_app();
  type_credentials("ada", "s3cret");
  ASSERT_TRUE(tap_sign_in());
  ASSERT_TRUE(run_until([&] { return main_page_as<MainMasterDetailPage>() != nullptr; }));

  auto logout = std::make_shared<LogoutPage>();
  auto page = login_page();
  ASSERT_TRUE(page);
  EXPECT_EQ(screen_.shown_page(), page.get());
  EXPECT_EQ(page->UserNameEntry->text(), "");
  EXPECT_EQ(page->PasswordEntry->text(), "");
  EXPECT_EQ(page->view_model()->UserName(), std::nullopt);
  auto settings = application_preferences();
  EXPECT_FALSE(settings.get_flag(SignedInFlagKey, true));
  EXPECT_EQ(settings.get_text(UserNameKey, "none"), "");
  EXPECT_EQ(settings.get_text(SignInResultKey, "none"), "");
  EXPECT_EQ(settings.get_text(RequestValueKey, ""), "token-ada");

  app_.reset();
  start_app();
  EXPECT_TRUE(login_page());
}

}  // namespace
}  // namespace varrowick
