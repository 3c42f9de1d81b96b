#pragma once
// A task that finishes after a wait, or as cancelled as soon as its token is cancelled.

#include <chrono>

#include "platform/tasks/cancellation.h"
#include "platform/tasks/task.h"

namespace platform::tasks {

Task<void> delay(std::chrono::milliseconds wait, const CancellationToken& token = {});

}  // namespace platform::tasks
