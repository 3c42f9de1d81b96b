#pragma once
// One blocking HTTP transfer on a curl handle made for it and released with it. Internal to this layer.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/http_types.h"

namespace platform::http::detail {

struct TransferOrder {
  std::string method;  // "GET" or "POST"
  std::string url;
  std::vector<Header> headers;
  std::optional<Content> content;
  std::chrono::milliseconds timeout{0};
  std::size_t max_answer_size = 0;  // bytes of the answer's body
};

Response perform_transfer(const TransferOrder& order);

}  // namespace platform::http::detail
