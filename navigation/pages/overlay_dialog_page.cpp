/*
 * Builds the pop-up and sends both button handlers to one close(), which pops through the page's
 * navigation without waiting for the animation. Neither handler reads the entry or records which
 * button was clicked, so the two buttons have the same effect.
 */
#include "navigation/pages/overlay_dialog_page.h"

#include "platform/rtti/builder.h"
#include "platform/tasks/detached.h"

namespace varrowick {

OverlayDialogPage::OverlayDialogPage() {
  BuildLayout();
}

void OverlayDialogPage::OnFirstButtonClicked(const platform::rtti::ObjectPtr&,
                                             const std::shared_ptr<platform::ui::EventArgs>&) {
  close();
}

void OverlayDialogPage::OnSecondButtonClicked(const platform::rtti::ObjectPtr&,
                                              const std::shared_ptr<platform::ui::EventArgs>&) {
  close();
}

void OverlayDialogPage::close() {
  // Unlike start_detached, which is given a task, fire_and_forget is given a function that makes
  // one. The function captures a plain this, so the page must still exist when it is called.
  platform::tasks::fire_and_forget([this] { return platform::popup::pop_popup_async(navigation(), true); },
                                   "closing the overlay dialog");
}

PLATFORM_RTTI_REGISTER(OverlayDialogPage, "Varrowick.OverlayDialogPage", "Varrowick") {
  type.base<platform::popup::PopupPage>()
      .constructor()
      .field("UserNameEntry", &OverlayDialogPage::UserNameEntry)
      .method("BuildLayout", &OverlayDialogPage::BuildLayout)
      .method("LoadLayoutAtRunTime", &OverlayDialogPage::LoadLayoutAtRunTime)
      .method("OnFirstButtonClicked", &OverlayDialogPage::OnFirstButtonClicked)
      .method("OnSecondButtonClicked", &OverlayDialogPage::OnSecondButtonClicked);
}

}  // namespace varrowick
