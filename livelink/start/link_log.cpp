/*
 * Takes the link's reports and texts and drops them unread.
 */
#include "livelink/start/link_log.h"

namespace varrowick::livelink {

void LinkLog::Report(const std::exception_ptr&, LinkLogLevel) {}

void LinkLog::Write(std::string_view) {}

}  // namespace varrowick::livelink
