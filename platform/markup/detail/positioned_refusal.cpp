/*
 * Captures the exception in flight, peels off the wrappers of calls by name, and lets the type of
 * what remains decide between a new MarkupError and the original failure.
 */
#include "platform/markup/detail/positioned_refusal.h"

#include <exception>

#include "platform/errors/errors.h"

namespace platform::markup::detail {
namespace {

bool is_refusal(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const InvalidOperationError&) {
    return true;
  } catch (...) {
    return false;
  }
}

// A member invoked by name wraps its failure: the refusal is the innermost one.
std::exception_ptr innermost(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const TargetInvocationError&) {
    // The loop ends at a null inner failure, so the last link found is kept; a wrapper with
    // nothing inside stays itself.
    for (auto inner = inner_failure(failure); inner; inner = inner_failure(inner)) {
      failure = inner;
    }
  } catch (...) {
  }
  return failure;
}

}  // namespace

void rethrow_positioned(SourcePosition position) {
  const std::exception_ptr failure = std::current_exception();
  if (const std::exception_ptr refusal = innermost(failure); is_refusal(refusal)) {
    throw MarkupError(failure_message(refusal), position);
  }
  // The original goes on with its wrapper, not the unwrapped failure.
  std::rethrow_exception(failure);
}

}  // namespace platform::markup::detail
