#pragma once
// The stock server's answer to a sign-in. Status 1 means signed in.

#include <cstdint>
#include <optional>
#include <string>

namespace varrowick {

struct SignInResponse {
  std::optional<std::string> AccountId;
  std::optional<std::string> DisplayName;
  std::optional<std::string> RequestValue;  // sent with every later fetch and submit
  std::optional<std::string> Role;
  std::optional<std::string> Message;
  std::int32_t Status = 0;
  std::optional<std::string> ResultValue;
};

}  // namespace varrowick
