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

void require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

template <class Record>
void check_reader(std::string_view text) {
  std::optional<Record> record;
  try {
    record = from_json_text<Record>(text);
  } catch (const DataFormatError&) {
    return;
  }
  if (!record) {
    return;
  }
  const std::string written = to_json_text(*record);
  const auto again = from_json_text<Record>(written);
  require(again.has_value());
  require(to_json_text(*again) == written);
}

void check_list_reader(std::string_view text) {
  ItemListPtr list;
  try {
    list = item_list_from_json_text(text);
  } catch (const DataFormatError&) {
    return;
  }
  if (!list) {
    return;
  }
  const std::string written = to_json_text(*list);
  const auto again = item_list_from_json_text(written);
  require(again != nullptr && again->size() == list->size());
  require(to_json_text(*again) == written);
  // The submit body made around the written list is the one written from the records.
  require(submit_items_body_text("t", written) == to_json_text(SubmitItemsBody{"t", list}));
}

}  // namespace

// The fuzzer calls its entry point by this exact name.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size - 1);
  switch (data[size - 1] % 6) {
    case 0:
      check_reader<ItemRecord>(text);
      break;
    case 1:
      check_reader<SubmitItemsBody>(text);
      break;
    case 2:
      check_reader<SignInResponse>(text);
      break;
    case 3:
      check_reader<SmallRecord1>(text);
      break;
    case 4:
      check_reader<DataRecord2>(text);
      break;
    default:
      check_list_reader(text);
      break;
  }
  return 0;
}
