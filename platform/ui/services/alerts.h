#pragma once
// The modal alerts on screen: a page asks for one (Page::display_alert) and awaits it; a head (or a
// test) shows the one in front and answers it. Alerts queue in the order they were asked for.

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/tasks/task.h"
#include "platform/ui/core/event.h"
#include "platform/ui/core/event_args.h"

namespace platform::ui {

class Page;

struct AlertInfo {
  std::string title;
  std::string message;
  std::string cancel;
  // The page that asked; valid while that page lives (heads only compare it).
  const Page* page = nullptr;
};

class AlertService final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(AlertService)
 public:
  // The one alert queue of the process.
  static AlertService& instance();

  tasks::Task<void> show(const Page* page, std::string title, std::string message, std::string cancel);
  // The alert in front, or none.
  std::optional<AlertInfo> front() const;
  std::size_t pending() const;
  // Closes the alert in front with its button, which finishes its task; false when none is shown.
  bool answer();
  // Forgets every alert without finishing it (a head starting afresh). Their awaiters never resume.
  void clear();

  // Raised (on the thread that changed the queue) when an alert is shown or answered.
  Event<EventArgs> changed;

 private:
  struct Pending {
    AlertInfo info;
    tasks::TaskCompletionSource<void> done;
  };
  mutable std::mutex mutex_;
  std::vector<Pending> queue_;
};

}  // namespace platform::ui
