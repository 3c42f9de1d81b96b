#pragma once
// The two answer shapes that carry a list of item records and an integer result. The stock server answers
// fetch and submit with SmallRecord1; DataRecord2 is the paged shape of the same group.

#include <cstdint>
#include <optional>
#include <string>

#include "core/data/item_record.h"

namespace varrowick {

struct SmallRecord1 {
  std::optional<std::string> Message;
  ItemListPtr Items;  // null when the answer has none
  std::int32_t Result = 0;
  std::optional<std::string> Note;
};

struct DataRecord2 {
  std::int32_t Offset = 0;
  std::int32_t Count = 0;
  std::optional<std::string> Message;
  std::int32_t Result = 0;
  ItemListPtr Items;
  std::int32_t Total = 0;
};

}  // namespace varrowick
