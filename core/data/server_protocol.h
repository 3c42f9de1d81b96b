#pragma once
// The fixed texts of the stock server's protocol, and where the server is.
//
// The server's root address is a loopback demo address unless the environment variable
// VARROWICK_SERVER_URL names another (e.g. https://stock.example.com); paths and names never change.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace varrowick::server_protocol {

inline constexpr const char* kServerUrlVariable = "VARROWICK_SERVER_URL";
inline constexpr const char* kDefaultServerUrl = "http://127.0.0.1:5080";

// Below the root: one base for fetch and submit, one for sign-in.
inline constexpr const char* kItemBaseSuffix = "/api/items";
inline constexpr const char* kSignInBaseSuffix = "/api/account";

inline constexpr const char* kFetchPath = "/list";
inline constexpr const char* kSubmitPath = "/submit";
inline constexpr const char* kSignInPath = "/sign-in";

// Parameter names, which are also the member names of the JSON request bodies.
inline constexpr const char* kRequestValueParameter = "RequestValue";  // also the stored setting's key
inline constexpr const char* kItemsParameter = "Items";
inline constexpr const char* kPasswordParameter = "Password";
inline constexpr const char* kUserNameParameter = "UserName";

// What a successful sign-in gives its caller.
inline constexpr const char* kSignInSuccessText = "SignedIn";

// The integer result of a submit that the server took whole, and the same result as the decimal text that
// the pages compare the service's answer with.
inline constexpr std::int32_t kSubmitAcceptedResult = 1;
inline constexpr const char* kSubmitSuccessText = "1";

// Sent with every request.
inline constexpr const char* kMediaType = "application/json";
inline constexpr const char* kClientHeaderName = "X-Client";
inline constexpr const char* kClientHeaderValue = "Varrowick";

// A base address starting with this text makes every later request of the process require TLS 1.2.
inline constexpr const char* kSecureAddressPrefix = "https://";

// True when a password may go to `base_address`: over TLS (https), or over plain http only to this
// machine (127.0.0.0/8, ::1, localhost), where it never crosses a network.
bool keeps_passwords_private(std::string_view base_address);

// A sign-in that would send the password unencrypted to another machine; nothing was sent.
class InsecureSignInError : public std::runtime_error {
 public:
  explicit InsecureSignInError(const std::string& base_address);
};

struct ServerAddresses {
  std::string item_base_address;
  std::string sign_in_base_address;

  // From VARROWICK_SERVER_URL when set and not empty (a trailing '/' is dropped), else the default.
  static ServerAddresses from_environment();
};

}  // namespace varrowick::server_protocol
