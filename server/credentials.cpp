/*
 * Hashes and checks passwords, and makes session tokens and the digests they are looked up by, all
 * through libsodium. Each public function calls ensure_sodium before anything else, and beyond
 * that one-time start they share no state.
 */
#include "server/credentials.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace varrowick::server {
namespace {

void ensure_sodium() {
  // sodium_init gives 1 when the library was already started, so only a negative result is a
  // failure. The static keeps the first result for later calls.
  static const bool kReady = sodium_init() >= 0;
  if (!kReady) {
    throw std::runtime_error("libsodium cannot start");
  }
}

}  // namespace

std::string hash_password(std::string_view password) {
  ensure_sodium();
  std::array<char, crypto_pwhash_STRBYTES> hash{};
  if (crypto_pwhash_str(hash.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("not enough memory to hash a password");
  }
  return hash.data();
}

bool password_matches(std::string_view hash, std::string_view password) {
  ensure_sodium();
  std::array<char, crypto_pwhash_STRBYTES> stored{};
  // The verifier reads a zero-terminated string, so the text must leave at least one of the zeroed
  // bytes after it.
  if (hash.size() >= stored.size()) {
    return false;
  }
  hash.copy(stored.data(), hash.size());
  return crypto_pwhash_str_verify(stored.data(), password.data(), password.size()) == 0;
}

std::string new_session_token() {
  ensure_sodium();
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  // The encoded length counts the terminating zero: 32 bytes need 43 characters plus it, and the
  // resize below cuts it off.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), kVariant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), kVariant);
  text.resize(text.find('\0'));
  return text;
}

std::string token_digest(std::string_view token) {
  ensure_sodium();
  std::array<unsigned char, crypto_generichash_BYTES> digest{};
  // No key is passed, so the same token gives the same digest each time and can be looked up by
  // it.
  crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  std::string text(digest.size() * 2 + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), digest.data(), digest.size());
  text.pop_back();
  return text;
}

}  // namespace varrowick::server
