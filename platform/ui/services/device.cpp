/*
 * Keeps the process-wide platform name behind a mutex and forwards actions to the main loop. The
 * name lives in a function-local static, created on first use, so it can be read during static
 * initialisation too.
 */
#include "platform/ui/services/device.h"

#include <mutex>

#include "platform/tasks/main_loop.h"
#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {
namespace {

struct RunningPlatform {
  std::mutex mutex;
  std::string name{Device::iOS};
};

RunningPlatform& running_platform() {
  static RunningPlatform platform;
  return platform;
}

}  // namespace

std::string Device::runtime_platform() {
  auto& platform = running_platform();
  std::lock_guard lock(platform.mutex);
  // Returned by value: the copy is made under the lock, so a later change of name cannot disturb
  // the caller.
  return platform.name;
}

void Device::set_runtime_platform(std::string name) {
  auto& platform = running_platform();
  std::lock_guard lock(platform.mutex);
  platform.name = std::move(name);
}

void Device::begin_invoke_on_main_thread(std::function<void()> action) {
  tasks::post_to_main(std::move(action));
}

PLATFORM_UI_REGISTER(Device) {
  // The fields are registered by address, so these strings are static to outlive the registration.
  static const std::string kIos(Device::iOS);
  static const std::string kAndroid(Device::kAndroid);
  static const std::string kUwp(Device::kUwp);
  static const std::string kMacos(Device::kMacOs);
  type.static_property("RuntimePlatform", &Device::runtime_platform, &Device::set_runtime_platform)
      .static_field("iOS", &kIos)
      .static_field("Android", &kAndroid)
      .static_field("UWP", &kUwp)
      .static_field("macOS", &kMacos);
}

}  // namespace platform::ui
