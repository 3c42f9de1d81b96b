/*
 * Turns a request kind, address, path and parameters into one HTTP exchange and hands back the
 * response body. The four SendVariant methods only fix the kind; SendAsync does the work, and for
 * a POST it asks body_content for the JSON, which has one form for the submit path and another for
 * the rest. Unusable parameters throw while the body is built, before the POST is started. The
 * response status is not looked at here.
 */
#include "core/data/api_client.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/data/data_format_error.h"
#include "core/data/record_json.h"
#include "core/data/server_protocol.h"
#include "platform/http/http_client.h"
#include "platform/http/security.h"

namespace varrowick {
namespace {

namespace protocol = server_protocol;
using platform::tasks::Task;

// Tells an absent parameter, which throws, from one present with a null value, which comes back as
// an empty optional for the caller to judge. The result refers to what Find points at and is not a
// copy.
const std::optional<std::string>& required(const RequestParameters& parameters, const char* name) {
  const std::optional<std::string>* value = parameters.Find(name);
  if (value == nullptr) {
    throw std::invalid_argument(std::string("submit request without its ") + name + " parameter");
  }
  return *value;
}

// The submit path sends a SubmitItemsBody made from two parameters, never the parameters themselves.
std::string submit_body(const RequestParameters& parameters) {
  // Null records skip both the shortcut and the parsing, leave items null and so end in the
  // DataFormatError below. A null request value is passed on.
  const auto& records = required(parameters, protocol::kItemsParameter);
  if (records && parameters.holds_written_records(protocol::kItemsParameter)) {
    // The writer's own text: read back and written again it would come out unchanged.
    return submit_items_body_text(required(parameters, protocol::kRequestValueParameter), *records);
  }
  ItemListPtr items = records ? item_list_from_json_text(*records) : nullptr;
  if (!items) {
    throw DataFormatError("submit request whose records are not a list of item records");
  }
  return to_json_text(
      SubmitItemsBody{required(parameters, protocol::kRequestValueParameter), std::move(items)});
}

// One JSON object whose members are the parameters in their order.
std::string parameters_body(const RequestParameters& parameters) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  for (const auto& [name, value] : parameters) {
    // ordered_json keeps insertion order, where plain json would sort the names. Values stay
    // strings or null: a = "5" and b without a value give {"a":"5","b":null}.
    body[name] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
  }
  try {
    // dump() throws on invalid UTF-8, and the catch turns that into the error type used for
    // unreadable data.
    return body.dump();
  } catch (const nlohmann::json::exception&) {
    throw DataFormatError("request parameter that is not UTF-8 text");
  }
}

std::optional<platform::http::Content> body_content(const std::string& path,
                                                    const RequestParameters& parameters) {
  // Tested before the empty check, so a submit without parameters fails in required() instead of
  // going out as a POST with no body.
  if (path == protocol::kSubmitPath) {
    return platform::http::Content{submit_body(parameters), protocol::kMediaType};
  }
  if (!parameters.empty()) {
    return platform::http::Content{parameters_body(parameters), protocol::kMediaType};
  }
  return std::nullopt;
}

}  // namespace

// The by-value arguments live in the coroutine's frame, so they stay valid across co_await even
// after the caller's own strings are gone.
Task<std::string> ApiClient::SendAsync(std::string base_address, std::string path,
                                       std::optional<RequestParameters> parameters, std::string kind) {
  RequestParameters given = parameters ? std::move(*parameters) : RequestParameters();
  platform::http::HttpClient client;  // this call's own; gone when the call ends, however it ends
  client.add_default_header("Accept", protocol::kMediaType);
  if (base_address.starts_with(protocol::kSecureAddressPrefix)) {
    platform::http::require_tls12();
  }
  client.add_default_header(protocol::kClientHeaderName, protocol::kClientHeaderValue);

  std::string result;
  if (kind == kBodylessKind) {
    result = (co_await client.get_async(base_address + path)).body;
  } else if (kind == kBodyKind) {
    auto content = body_content(path, given);
    result = (co_await client.post_async(base_address + path, std::move(content))).body;
  }
  co_return result;
}

Task<std::string> ApiClient::SendVariant1Async(std::string base_address, std::string path,
                                               std::optional<RequestParameters> parameters) {
  return SendAsync(std::move(base_address), std::move(path), std::move(parameters), kBodylessKind);
}

Task<std::string> ApiClient::SendVariant2Async(std::string base_address, std::string path,
                                               std::optional<RequestParameters> parameters) {
  return SendAsync(std::move(base_address), std::move(path), std::move(parameters), kBodyKind);
}

Task<std::string> ApiClient::SendVariant3Async(std::string base_address, std::string path,
                                               std::optional<RequestParameters> parameters) {
  return SendAsync(std::move(base_address), std::move(path), std::move(parameters), kThirdKind);
}

Task<std::string> ApiClient::SendVariant4Async(std::string base_address, std::string path,
                                               std::optional<RequestParameters> parameters) {
  return SendAsync(std::move(base_address), std::move(path), std::move(parameters), kFourthKind);
}

}  // namespace varrowick
