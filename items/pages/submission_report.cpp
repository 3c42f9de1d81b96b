/*
 * Awaits a submission and turns its three outcomes (text, no text, exception) into at most one
 * alert and a bool. The page is held by reference, so the caller must keep it alive until the task
 * ends.
 */
#include "items/pages/submission_report.h"

#include "core/data/server_protocol.h"
#include "items/pages/item_page_texts.h"

namespace varrowick {

platform::tasks::Task<bool> report_submission(platform::ui::Page& page,
                                              platform::tasks::Task<std::optional<std::string>> submission) {
  std::optional<std::string> answer;
  // C++ allows no co_await inside a catch handler, so the handler only sets this flag and the
  // alert follows after it.
  bool failed = false;
  try {
    answer = co_await submission;
    if (!answer) {
      co_return false;
    }
  } catch (...) {
    // The request failed: the user hears it as any other refusal, and the page stays usable.
    failed = true;
  }
  // The flag is tested first because the answer is still empty after a failure and must not be
  // dereferenced.
  if (!failed && *answer == server_protocol::kSubmitSuccessText) {
    co_await page.display_alert(std::string(kSuccessAlertTitle), std::string(kSubmitSuccessMessage),
                                std::string(kAlertButtonText));
    co_return true;
  }
  co_await page.display_alert(std::string(kFailureAlertTitle), std::string(kSubmitFailureMessage),
                              std::string(kAlertButtonText));
  co_return false;
}

}  // namespace varrowick
