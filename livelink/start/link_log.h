#pragma once
// The live page-update link's log sink. Everything the link reports is discarded: its failures never
// reach the user.

#include <exception>
#include <string_view>

namespace varrowick::livelink {

enum class LinkLogLevel { Info, Warning, Error };

class LinkLog {
 public:
  static void Report(const std::exception_ptr& error, LinkLogLevel level);
  static void Write(std::string_view text);
};

}  // namespace varrowick::livelink
