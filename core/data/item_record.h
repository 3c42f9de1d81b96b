#pragma once
// The stock item as exchanged with the stock server and shown by the pages. Records are shared objects:
// lists, the item store and the view models hold the same record, so a change shows everywhere.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtti/rtti.h"

namespace varrowick {

struct ItemRecord : platform::rtti::Object {
  PLATFORM_RTTI_OBJECT(ItemRecord)

 public:
  // Shown in place of missing details.
  static constexpr const char* kDefaultDetailsText = "No details available.";

  std::optional<std::int32_t> ReferenceId;
  std::optional<std::int32_t> Id;  // the key
  std::optional<std::string> Title;
  std::optional<std::int32_t> AuxNumber;
  // Details when there are any (blanks count), else DefaultDetailsText.
  std::string DetailsOrDefault() const;
  std::optional<std::string> Details;
  std::optional<double> Quantity;             // written when counting up
  std::optional<std::int32_t> WholeQuantity;  // written, truncated, when counting down
  std::optional<std::string> ModifiedAt;
  std::optional<std::string> AuxText;
  std::optional<std::string> Barcode;
};

using ItemRecordPtr = std::shared_ptr<ItemRecord>;
using ItemList = std::vector<ItemRecordPtr>;
using ItemListPtr = std::shared_ptr<ItemList>;

}  // namespace varrowick
