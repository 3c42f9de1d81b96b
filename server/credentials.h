#pragma once
// Passwords and session tokens, through libsodium: a password is kept only as its salted, slow hash; a
// session token is random and kept only as its digest, so the database gives away neither.

#include <string>
#include <string_view>

namespace varrowick::server {

// A self-describing Argon2id hash of the password with a fresh salt.
std::string hash_password(std::string_view password);
// True when the password is the one `hash` was made from (in constant time for equal-length hashes).
bool password_matches(std::string_view hash, std::string_view password);

// 32 random bytes as URL-safe base64 text without padding.
std::string new_session_token();
// A digest of the token (hex text) under which a session is kept.
std::string token_digest(std::string_view token);

}  // namespace varrowick::server
