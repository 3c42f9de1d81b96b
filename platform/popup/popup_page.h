#pragma once
// The pop-up page package: pages shown above the main page (and above each other) instead of being
// pushed onto a navigation stack. The page beneath stays on screen.

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/tasks/task.h"
#include "platform/ui/pages/page.h"

namespace platform::popup {

class PopupPage : public ui::ContentPage {
  PLATFORM_RTTI_OBJECT(PopupPage)
};

class PopupNavigation final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(PopupNavigation)
 public:
  // How long the fade of an animated push or pop takes.
  static constexpr std::chrono::milliseconds kAnimationLength{150};

  // The one pop-up stack of the process.
  static PopupNavigation& instance();

  // The pop-up pages, bottom first; the last is in front.
  std::vector<std::shared_ptr<PopupPage>> popup_stack() const;

  // Shows the page above everything (fading in when animated); the task finishes when it is shown.
  // ArgumentNullError for none, InvalidOperationError for a page that is already shown.
  tasks::Task<void> push_async(std::shared_ptr<PopupPage> page, bool animate = true);
  // Closes the page in front (fading out when animated). InvalidOperationError when none is shown.
  tasks::Task<void> pop_async(bool animate = true);
  // Forgets every pop-up page without animation (a head starting afresh).
  void clear();

  // Raised when a page is added to or taken from the stack.
  ui::Event<ui::EventArgs> stack_changed;

 private:
  void close(const std::shared_ptr<PopupPage>& page);

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<PopupPage>> stack_;
};

// The package's push and pop on a page's navigation.
tasks::Task<void> push_popup_async(ui::Navigation& navigation, std::shared_ptr<PopupPage> page,
                                   bool animate = true);
tasks::Task<void> pop_popup_async(ui::Navigation& navigation, bool animate = true);

// Readies the package; the head calls it once at start-up, before the application is made.
void init();

}  // namespace platform::popup
