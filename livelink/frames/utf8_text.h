#pragma once
// Turns bytes that should be UTF-8 into valid UTF-8 text: every ill-formed sequence becomes U+FFFD,
// one replacement per maximal ill-formed subpart.

#include <cstdint>
#include <span>
#include <string>

namespace varrowick::livelink {

std::string decode_utf8(std::span<const std::uint8_t> bytes);

}  // namespace varrowick::livelink
