/*
 * Joins the sign-in form to its view model. The constructor builds the layout, makes the view
 * model with a reference back to the page, and sets it as the binding context, through which the
 * form's bindings reach it. The overlay handler works apart from this and does not touch the view
 * model.
 */
#include "navigation/pages/login_page.h"

#include "navigation/pages/overlay_dialog_page.h"
#include "platform/popup/popup_page.h"
#include "platform/rtti/builder.h"
#include "platform/tasks/detached.h"

namespace varrowick {

LoginPage::LoginPage() {
  BuildLayout();
  // The view model only stores the reference here, so it can be made while the page is still under
  // construction.
  view_model_ = std::make_shared<LoginViewModel>(*this);
  set_binding_context(view_model_);
}

void LoginPage::OnOpenOverlayClicked(const platform::rtti::ObjectPtr&,
                                     const std::shared_ptr<platform::ui::EventArgs>&) {
  // Each call makes its own dialog, so two clicks push two.
  platform::tasks::start_detached(
      platform::popup::push_popup_async(navigation(), std::make_shared<OverlayDialogPage>(), true),
      "showing the overlay dialog");
}

PLATFORM_RTTI_REGISTER(LoginPage, "Varrowick.LoginPage", "Varrowick") {
  type.base<platform::ui::ContentPage>()
      .constructor()
      .field("RootGrid", &LoginPage::RootGrid)
      .field("FormStack", &LoginPage::FormStack)
      .field("UserNameEntry", &LoginPage::UserNameEntry)
      .field("PasswordEntry", &LoginPage::PasswordEntry)
      .method("BuildLayout", &LoginPage::BuildLayout)
      .method("LoadLayoutAtRunTime", &LoginPage::LoadLayoutAtRunTime)
      .method("OnOpenOverlayClicked", &LoginPage::OnOpenOverlayClicked);
}

}  // namespace varrowick
