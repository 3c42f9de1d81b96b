#pragma once
// The keys of the four settings the application keeps between runs in the platform's preferences.

#include "core/data/server_protocol.h"

namespace varrowick {

inline constexpr const char* SignedInFlagKey = "SignedIn";  // flag, default false
inline constexpr const char* UserNameKey = "UserName";      // text, default empty
inline constexpr const char* SignInResultKey = "SignInResult";
// The value sent with every fetch and submit under the parameter of the same name.
inline constexpr const char* RequestValueKey = server_protocol::kRequestValueParameter;

}  // namespace varrowick
