/*
 * Turns a failure into its message, looking one level inside a TargetInvocationError when it holds
 * an inner failure; a null error gives an empty text.
 */
#include "livelink/start/exception_text.h"

#include "platform/errors/errors.h"

namespace varrowick::livelink {

std::string ExceptionText(const std::exception_ptr& error) {
  if (!error) {
    return {};
  }
  try {
    std::rethrow_exception(error);
  } catch (const platform::TargetInvocationError&) {
    if (auto inner = platform::inner_failure(error)) {
      return platform::failure_message(inner);
    }
  } catch (...) {
  }
  return platform::failure_message(error);
}

}  // namespace varrowick::livelink
