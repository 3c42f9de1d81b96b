#pragma once
// Device: the running platform's name and the main-thread post.

#include <functional>
#include <string>
#include <string_view>

#include "platform/rtti/rtti.h"

namespace platform::ui {

class Device final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(Device)
 public:
  static constexpr std::string_view iOS = "iOS";
  static constexpr std::string_view kAndroid = "Android";
  static constexpr std::string_view kUwp = "UWP";
  static constexpr std::string_view kMacOs = "macOS";

  // The name of the platform the program runs as; "iOS" unless changed (tests change it).
  static std::string runtime_platform();
  static void set_runtime_platform(std::string name);

  // Queues `action` on the main thread (platform::tasks::post_to_main): posted actions run in posting
  // order; with no live main loop the action is dropped unrun.
  static void begin_invoke_on_main_thread(std::function<void()> action);
};

}  // namespace platform::ui
