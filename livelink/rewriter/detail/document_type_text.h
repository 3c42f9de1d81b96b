#pragma once
// Internal to the rewriter: where a markup text writes its document type declaration. libxml2's reader
// gives the declaration's internal subset only as parsed declarations, which written out again differ
// from the original in their bytes; the rewriter copies the declaration as written instead.

#include <string_view>

namespace varrowick::livelink::detail {

// The document type declaration as `text` writes it, from "<!DOCTYPE" to its closing '>' (comments,
// processing instructions and quoted texts in it may hold '>'); empty when the prolog has none. Only
// the prolog is searched: the XML declaration, comments, processing instructions and white space.
std::string_view written_document_type(std::string_view text);

}  // namespace varrowick::livelink::detail
