#pragma once
// The dialogs package: one process-wide modal loading indicator. View models show and hide it; heads
// draw it and tests read it.

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ui/core/event.h"
#include "platform/ui/core/event_args.h"

namespace platform::dialogs {

// How the indicator dims what lies beneath it.
enum class MaskType { None = 0, Clear = 1, Black = 2, Gradient = 3 };

class DialogService final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(DialogService)
 public:
  // The one dialog service of the process.
  static DialogService& instance();

  // Shows the indicator (no title and no mask by default: the package's defaults). Showing it while it
  // is shown replaces the title and mask.
  void show_loading(std::optional<std::string> title = std::nullopt,
                    std::optional<MaskType> mask = std::nullopt);
  void hide_loading();

  struct Loading {
    bool shown = false;
    std::optional<std::string> title;
    std::optional<MaskType> mask;
  };
  Loading loading() const;
  bool is_loading() const { return loading().shown; }
  // How many times the indicator was shown and hidden since the last reset (tests count them).
  std::size_t show_count() const;
  std::size_t hide_count() const;
  // Hides the indicator and zeroes the counts (a head starting afresh).
  void reset();

  // Raised on the thread that showed or hid the indicator.
  ui::Event<ui::EventArgs> loading_changed;

 private:
  mutable std::mutex mutex_;
  Loading loading_;
  std::size_t shown_ = 0;
  std::size_t hidden_ = 0;
};

// Readies the package; the head calls it once at start-up, before the application is made.
void init();

}  // namespace platform::dialogs
