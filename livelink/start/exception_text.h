#pragma once
// The text the link reports for a failure: its message, or for a failure inside a member invoked by
// name, the message of the member's own failure.

#include <exception>
#include <string>

namespace varrowick::livelink {

std::string ExceptionText(const std::exception_ptr& error);

}  // namespace varrowick::livelink
