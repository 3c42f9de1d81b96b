#pragma once
// Where the frame parser stands within a frame: the field it is reading next.

#include <cstdint>

namespace varrowick::livelink {

enum class ParserState : std::int32_t {
  WaitStart = 0,
  WaitSecondMagic = 1,
  RecordCount = 2,
  NameLength = 3,
  Name = 4,
  DataLength = 5,
  Data = 6,
  Checksum = 7,
  ExtraLength = 8,
  ExtraText = 9,
  WaitEnd = 10,
};

}  // namespace varrowick::livelink
