#include "core/data/item_record.h"

namespace varrowick {

std::string ItemRecord::DetailsOrDefault() const {
  return Details && !Details->empty() ? *Details : std::string(DefaultDetailsText);
}

}  // namespace varrowick
