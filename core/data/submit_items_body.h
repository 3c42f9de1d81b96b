#pragma once
// The JSON body of a submit request: the stored request value and the records being submitted.

#include <optional>
#include <string>

#include "core/data/item_record.h"

namespace varrowick {

struct SubmitItemsBody {
  std::optional<std::string> RequestValue;
  ItemListPtr Items;
};

}  // namespace varrowick
