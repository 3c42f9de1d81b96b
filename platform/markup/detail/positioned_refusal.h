#pragma once
// Internal to the loader: a refusal of the toolkit met while a step of markup runs (an element that
// would be its own ancestor, a style chain longer than the toolkit allows) is a fault of the markup, and
// markup faults are MarkupErrors that name the position of the element being built.

#include "platform/markup/syntax/markup_error.h"

namespace platform::markup::detail {

// Only inside a catch block. Throws the failure being handled again, unless it is a refusal
// (InvalidOperationError), directly or as the innermost failure of a member invoked by name: that is
// thrown as a MarkupError with the refusal's message at `position`. Other failures keep their kind (a
// handler whose page is gone is an ArgumentNullError, a missing resource a ResourceNotFoundError).
[[noreturn]] void rethrow_positioned(SourcePosition position);

}  // namespace platform::markup::detail
