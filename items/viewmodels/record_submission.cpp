/*
 * Sends one stamped record as a list of one, with the model's busy state held around the request.
 * The model is a reference, so callers keep it alive until the task ends.
 */
#include "items/viewmodels/record_submission.h"

#include "core/data/remote_data_service.h"
#include "items/viewmodels/time_stamp.h"

namespace varrowick {

platform::tasks::Task<std::string> submit_record(ViewModelBase& model, ItemRecordPtr record) {
  record->ModifiedAt = current_time_stamp();
  ItemList records{std::move(record)};
  model.SetIsWorking(true);
  model.ShowProgress();
  std::string answer;
  try {
    answer = co_await process_remote_service().SubmitItemsAsync(std::move(records));
  } catch (...) {
    // Without this clean-up a failed request would leave the model working, and both callers would
    // refuse every later submission.
    model.HideProgress();
    model.SetIsWorking(false);
    throw;
  }
  model.HideProgress();
  model.SetIsWorking(false);
  co_return answer;
}

}  // namespace varrowick
