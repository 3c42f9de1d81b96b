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

const std::optional<std::string>& Required(const RequestParameters& parameters, const char* name) {
  const std::optional<std::string>* value = parameters.Find(name);
  if (value == nullptr) {
    throw std::invalid_argument(std::string("submit request without its ") + name + " parameter");
  }
  return *value;
}

// The submit path sends a SubmitItemsBody made from two parameters, never the parameters themselves.
std::string SubmitBody(const RequestParameters& parameters) {
  const auto& records = Required(parameters, protocol::ItemsParameter);
  if (records && parameters.HoldsWrittenRecords(protocol::ItemsParameter)) {
    // The writer's own text: read back and written again it would come out unchanged.
    return SubmitItemsBodyText(Required(parameters, protocol::RequestValueParameter), *records);
  }
  ItemListPtr items = records ? ItemListFromJsonText(*records) : nullptr;
  if (!items) {
    throw DataFormatError("submit request whose records are not a list of item records");
  }
  return ToJsonText(SubmitItemsBody{Required(parameters, protocol::RequestValueParameter), std::move(items)});
}

// One JSON object whose members are the parameters in their order.
std::string ParametersBody(const RequestParameters& parameters) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  for (const auto& [name, value] : parameters) {
    body[name] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
  }
  try {
    return body.dump();
  } catch (const nlohmann::json::exception&) {
    throw DataFormatError("request parameter that is not UTF-8 text");
  }
}

std::optional<platform::http::Content> BodyContent(const std::string& path,
                                                   const RequestParameters& parameters) {
  if (path == protocol::SubmitPath) {
    return platform::http::Content{SubmitBody(parameters), protocol::MediaType};
  }
  if (!parameters.empty()) {
    return platform::http::Content{ParametersBody(parameters), protocol::MediaType};
  }
  return std::nullopt;
}

}  // namespace

Task<std::string> ApiClient::SendAsync(std::string baseAddress, std::string path,
                                       std::optional<RequestParameters> parameters, std::string kind) {
  RequestParameters given = parameters ? std::move(*parameters) : RequestParameters();
  platform::http::HttpClient client;  // this call's own; gone when the call ends, however it ends
  client.add_default_header("Accept", protocol::MediaType);
  if (baseAddress.starts_with(protocol::SecureAddressPrefix)) {
    platform::http::require_tls12();
  }
  client.add_default_header(protocol::ClientHeaderName, protocol::ClientHeaderValue);

  std::string result;
  if (kind == BodylessKind) {
    result = (co_await client.get_async(baseAddress + path)).body;
  } else if (kind == BodyKind) {
    auto content = BodyContent(path, given);
    result = (co_await client.post_async(baseAddress + path, std::move(content))).body;
  }
  co_return result;
}

Task<std::string> ApiClient::SendVariant1Async(std::string baseAddress, std::string path,
                                               std::optional<RequestParameters> parameters) {
  return SendAsync(std::move(baseAddress), std::move(path), std::move(parameters), BodylessKind);
}

Task<std::string> ApiClient::SendVariant2Async(std::string baseAddress, std::string path,
                                               std::optional<RequestParameters> parameters) {
  return SendAsync(std::move(baseAddress), std::move(path), std::move(parameters), BodyKind);
}

Task<std::string> ApiClient::SendVariant3Async(std::string baseAddress, std::string path,
                                               std::optional<RequestParameters> parameters) {
  return SendAsync(std::move(baseAddress), std::move(path), std::move(parameters), ThirdKind);
}

Task<std::string> ApiClient::SendVariant4Async(std::string baseAddress, std::string path,
                                               std::optional<RequestParameters> parameters) {
  return SendAsync(std::move(baseAddress), std::move(path), std::move(parameters), FourthKind);
}

}  // namespace varrowick
