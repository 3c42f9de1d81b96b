// Reads arbitrary text with one of the JSON readers of the data layer, chosen by the input's last byte
// (the text is the rest). A reader either refuses the text with DataFormatError or gives a record that
// writes without error, reads back and writes again to the same text (the submit path relies on that).

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/data_format_error.h"
#include "core/data/record_json.h"

namespace {

using namespace varrowick;

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

template <class Record>
void CheckReader(std::string_view text) {
  std::optional<Record> record;
  try {
    record = FromJsonText<Record>(text);
  } catch (const DataFormatError&) {
    return;
  }
  if (!record) {
    return;
  }
  const std::string written = ToJsonText(*record);
  const auto again = FromJsonText<Record>(written);
  Require(again.has_value());
  Require(ToJsonText(*again) == written);
}

void CheckListReader(std::string_view text) {
  ItemListPtr list;
  try {
    list = ItemListFromJsonText(text);
  } catch (const DataFormatError&) {
    return;
  }
  if (!list) {
    return;
  }
  const std::string written = ToJsonText(*list);
  const auto again = ItemListFromJsonText(written);
  Require(again != nullptr && again->size() == list->size());
  Require(ToJsonText(*again) == written);
  // The submit body made around the written list is the one written from the records.
  Require(SubmitItemsBodyText("t", written) == ToJsonText(SubmitItemsBody{"t", list}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size - 1);
  switch (data[size - 1] % 6) {
    case 0:
      CheckReader<ItemRecord>(text);
      break;
    case 1:
      CheckReader<SubmitItemsBody>(text);
      break;
    case 2:
      CheckReader<SignInResponse>(text);
      break;
    case 3:
      CheckReader<SmallRecord1>(text);
      break;
    case 4:
      CheckReader<DataRecord2>(text);
      break;
    default:
      CheckListReader(text);
      break;
  }
  return 0;
}
