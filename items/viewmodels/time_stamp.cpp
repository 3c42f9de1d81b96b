/*
 * Formats a clock time as local text through the C library, down to whole seconds.
 */
#include "items/viewmodels/time_stamp.h"

#include <ctime>

namespace varrowick {

std::string format_time_stamp(std::chrono::system_clock::time_point when) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[64];
  // The pattern gives 19 characters for a four-digit year, well within the buffer; strftime
  // returns 0 if the text does not fit, which would make the result empty.
  std::size_t length = std::strftime(text, sizeof text, kTimeStampPattern, &local);
  return std::string(text, length);
}

std::string current_time_stamp() {
  return format_time_stamp(std::chrono::system_clock::now());
}

}  // namespace varrowick
