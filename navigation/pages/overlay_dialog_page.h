#pragma once
// A pop-up page above the current page with a title, one entry and two buttons that both close it. It
// has no view model; what is typed stays on the card.

#include <memory>

#include "core/views/text_box.h"
#include "platform/popup/popup_page.h"
#include "platform/tasks/task.h"
#include "platform/ui/core/event_args.h"

namespace varrowick {

class OverlayDialogPage : public platform::popup::PopupPage {
  PLATFORM_RTTI_OBJECT(OverlayDialogPage)
 public:
  OverlayDialogPage();

  void BuildLayout();
  void LoadLayoutAtRunTime();

  // The named element.
  std::shared_ptr<TextBox> UserNameEntry;

  // Each closes the pop-up in front, with animation.
  void OnFirstButtonClicked(const platform::rtti::ObjectPtr& sender,
                            const std::shared_ptr<platform::ui::EventArgs>& args);
  void OnSecondButtonClicked(const platform::rtti::ObjectPtr& sender,
                             const std::shared_ptr<platform::ui::EventArgs>& args);

 private:
  void close();
};

}  // namespace varrowick
