#pragma once
// Telling the user how a submission from a counting page went, with the alerts both such pages share.

#include <optional>
#include <string>

#include "platform/tasks/task.h"
#include "platform/ui/pages/page.h"

namespace varrowick {

// Awaits `submission` and shows on `page` the success alert when it gave the server's success text, the
// failure alert for any other text or a failed request, and nothing when it gave no text (an earlier
// submission is still running and speaks for itself). True when the success alert was shown and closed.
platform::tasks::Task<bool> report_submission(platform::ui::Page& page,
                                              platform::tasks::Task<std::optional<std::string>> submission);

}  // namespace varrowick
