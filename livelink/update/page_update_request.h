#pragma once
// One update of the live element tree: the full name of the type whose markup changed, the properties to
// reset, the markup, the elements already walked and whether one was updated.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "livelink/update/decoded_payload.h"

namespace varrowick::livelink {

struct PageUpdateRequest {
  PageUpdateRequest(std::string name, std::shared_ptr<DecodedPayload> payload,
                    std::optional<std::string> extra_text)
      : Name(std::move(name)),
        ExtraText(std::move(extra_text)),
        Payload(payload ? std::move(payload) : DecodedPayload::empty()) {}

  std::string Name;
  // The properties to reset, separated by commas; none when the frame had no extra text.
  std::optional<std::string> ExtraText;
  std::shared_ptr<DecodedPayload> Payload;
  // Compared by identity; never dereferenced.
  std::set<const void*> Visited;
  bool Found = false;
};

}  // namespace varrowick::livelink
