#pragma once
// Byte helpers for tests that build frames with the frame writer.

#include <initializer_list>
#include <string_view>

#include "livelink/frame_writer/frame_writer.h"

namespace varrowick::livelink::testing {

using Bytes = FrameBytes;

inline Bytes to_bytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& part : parts) {
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

}  // namespace varrowick::livelink::testing
