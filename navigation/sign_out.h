#pragma once
// The one sign-out sequence that the sign-out page, the side menu and the shell share: a fresh sign-in
// page becomes the main page at once (the old page tree goes), then the stored sign-in is cleared. The
// request value stays stored; nothing asks for confirmation and no request is sent.

namespace varrowick {

// InvalidOperationError when no application is running; a failing settings store passes its error on
// after the page has changed.
void sign_out();

// The sign-out of a tap or a command, which nobody awaits: a failure is logged with `what` naming it.
void sign_out_or_log(const char* what);

}  // namespace varrowick
