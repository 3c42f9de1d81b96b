/*
 * Passes actions to the platform's main loop without waiting for them to run.
 */
#include "livelink/service/ui_dispatch.h"

#include "platform/ui/services/device.h"

namespace varrowick::livelink {

void UiDispatch::RunOnUiThread(std::function<void()> action) {
  platform::ui::Device::begin_invoke_on_main_thread(std::move(action));
}

}  // namespace varrowick::livelink
