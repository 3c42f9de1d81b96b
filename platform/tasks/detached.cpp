/*
 * Rethrows the stored exception to read its text, giving "load failed: timed out", or just "load
 * failed" for types outside std::exception.
 */
#include "platform/tasks/detached.h"

#include <utility>

#include "platform/log/log.h"

namespace platform::tasks {

void log_detached_failure(const std::string& what, std::exception_ptr error) {
  std::string message = what + " failed";
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    message += ": ";
    message += e.what();
  } catch (...) {
  }
  log::error(message);
}

}  // namespace platform::tasks
