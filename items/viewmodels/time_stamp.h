#pragma once
// The time stamp a submission writes into ModifiedAt: the device's local date and time, by one pattern
// that every submitting view model uses.

#include <chrono>
#include <string>

namespace varrowick {

// strftime's pattern: "2024-05-01 09:30:00".
inline constexpr const char* kTimeStampPattern = "%Y-%m-%d %H:%M:%S";

// `when` in local time, by kTimeStampPattern.
std::string format_time_stamp(std::chrono::system_clock::time_point when);
std::string current_time_stamp();

}  // namespace varrowick
