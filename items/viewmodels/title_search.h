#pragma once
// Finding records by title the way the searches do: a plain substring of the title, ignoring letter case
// on both sides.

#include <string>
#include <string_view>

#include "core/data/item_record.h"

namespace varrowick {

// Appends `text` lower-cased to `out`, the same on every machine whatever its locale: ASCII letters, and
// other letters by Unicode's simple lower-case mapping. Bytes that are not UTF-8 are kept as they are.
void append_lower_case(std::string_view text, std::string& out);
std::string lower_case(std::string_view text);

// Whether `text` is empty or holds only white space (Unicode's White_Space characters).
bool is_blank(std::string_view text);

// The records whose title, lower-cased, contains `text` lower-cased, in their order. A record without a
// title never matches; the empty text matches every title.
ItemList records_with_title_containing(const ItemList& records, std::string_view text);

}  // namespace varrowick
