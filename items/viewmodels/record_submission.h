#pragma once
// The submission both counting view models make: one record, stamped, sent to the stock server while the
// view model shows itself busy.

#include <string>

#include "core/data/item_record.h"
#include "core/viewmodels/view_model_base.h"
#include "platform/tasks/task.h"

namespace varrowick {

// Stamps the record's ModifiedAt, sets `model` working and shows the loading indicator, submits a list of
// the record alone and gives the service's answer text; the indicator is hidden and the flag cleared
// before the answer or the failure goes on. The caller has checked that `model` is not working; the
// busy flag is set before anything is awaited.
platform::tasks::Task<std::string> submit_record(ViewModelBase& model, ItemRecordPtr record);

}  // namespace varrowick
