#pragma once
// The JSON reader and writer of the records exchanged with the stock server. Written members appear in
// declaration order under their own names, absent ones as null. When read, members missing from the text
// (or null) stay absent and unknown members are ignored; a member of the wrong kind, or an integer that
// does not fit 32 bits or has a fraction, makes the text unreadable (DataFormatError).

#include <optional>
#include <string>
#include <string_view>

#include "core/data/item_list_answers.h"
#include "core/data/item_record.h"
#include "core/data/sign_in_response.h"
#include "core/data/submit_items_body.h"

namespace varrowick {

std::string to_json_text(const ItemRecord& record);
std::string to_json_text(const ItemList& records);
std::string to_json_text(const SubmitItemsBody& body);
std::string to_json_text(const SignInResponse& response);
std::string to_json_text(const SmallRecord1& answer);
std::string to_json_text(const DataRecord2& answer);

// The JSON text of SubmitItemsBody{request_value, records} from the records' own text as ToJsonText wrote
// it, without reading it back.
std::string submit_items_body_text(const std::optional<std::string>& request_value,
                                   std::string_view written_records);

// The record in `text`; no record when the text is the JSON literal null or blank.
// Made for ItemRecord, SubmitItemsBody, SignInResponse, SmallRecord1 and DataRecord2.
template <class Record>
std::optional<Record> from_json_text(std::string_view text);

// The list in `text`; null when the text is the JSON literal null or blank. Entries must be records.
ItemListPtr item_list_from_json_text(std::string_view text);

}  // namespace varrowick
