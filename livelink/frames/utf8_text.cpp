#include "livelink/frames/utf8_text.h"

#include <algorithm>
#include <string_view>

namespace varrowick::livelink {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct LeadByte {
  std::size_t continuations;  // 0: not a valid lead byte
  std::uint8_t second_min;    // the bounds of the first continuation byte
  std::uint8_t second_max;
};

// Which lead bytes start a well-formed sequence and what may follow them; the narrowed ranges keep
// out overlong forms, surrogates and code points above U+10FFFF.
LeadByte classify(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF)
    return {1, 0x80, 0xBF};
  if (lead == 0xE0)
    return {2, 0xA0, 0xBF};
  if (lead == 0xED)
    return {2, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF)
    return {2, 0x80, 0xBF};
  if (lead == 0xF0)
    return {3, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3)
    return {3, 0x80, 0xBF};
  if (lead == 0xF4)
    return {3, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::string decode_utf8(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::uint8_t lead = bytes[at];
    if (lead < 0x80) {
      // A run of ASCII goes over as it is.
      const auto run_end = std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(),
                                        [](std::uint8_t byte) { return byte >= 0x80; });
      const auto run = static_cast<std::size_t>(run_end - bytes.begin()) - at;
      text.append(reinterpret_cast<const char*>(bytes.data() + at), run);
      at += run;
      continue;
    }
    const LeadByte kind = classify(lead);
    std::size_t taken = 1;  // lead byte plus the continuation bytes that fit
    while (taken <= kind.continuations && at + taken < bytes.size()) {
      const std::uint8_t next = bytes[at + taken];
      const std::uint8_t min = taken == 1 ? kind.second_min : 0x80;
      const std::uint8_t max = taken == 1 ? kind.second_max : 0xBF;
      if (next < min || next > max) {
        break;
      }
      ++taken;
    }
    if (kind.continuations != 0 && taken == kind.continuations + 1) {
      text.append(reinterpret_cast<const char*>(bytes.data() + at), taken);
    } else {
      text.append(kReplacement);
    }
    at += taken;
  }
  return text;
}

}  // namespace varrowick::livelink
