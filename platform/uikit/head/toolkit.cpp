/*
 * Holds the process-wide started flag, which load_application checks, and names the running
 * platform on the first start.
 */
#include "platform/uikit/head/toolkit.h"

#include <atomic>
#include <string>

#include "platform/ui/services/device.h"

namespace platform::uikit::head {
namespace {

std::atomic<bool> initialized{false};

}  // namespace

void Toolkit::init() {
  // exchange returns the previous value, so of several callers just the first one goes on.
  if (initialized.exchange(true)) {
    return;
  }
  ui::Device::set_runtime_platform(std::string(ui::Device::iOS));
}

bool Toolkit::is_initialized() {
  return initialized.load();
}

}  // namespace platform::uikit::head
