#pragma once
// One record's data as text: markup rewritten for loading into an existing page, with the element names
// the rewrite collected, or a named text kept as it arrived.

#include <memory>
#include <string>
#include <vector>

namespace varrowick::livelink {

struct DecodedPayload {
  std::string Text;
  std::vector<std::string> RecordedValues;

  // The empty text with a new empty list.
  static std::shared_ptr<DecodedPayload> empty() { return std::make_shared<DecodedPayload>(); }
};

}  // namespace varrowick::livelink
