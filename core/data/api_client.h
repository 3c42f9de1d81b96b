#pragma once
// The application's only HTTP speaker: each call makes, uses and releases its own HTTP client.

#include "core/data/i_api_client.h"

namespace varrowick {

class ApiClient : public IApiClient {
 public:
  // The request kinds. The server takes no PUT or DELETE, so those two kinds send nothing.
  static constexpr const char* kBodylessKind = "GET";
  static constexpr const char* kBodyKind = "POST";
  static constexpr const char* kThirdKind = "PUT";
  static constexpr const char* kFourthKind = "DELETE";

  // Sends a request of `kind` to baseAddress + path and gives the answer's body. Absent parameters count
  // as none. Fails when no answer arrives, or when a submit lacks its request value or its records.
  platform::tasks::Task<std::string> SendAsync(std::string base_address, std::string path,
                                               std::optional<RequestParameters> parameters, std::string kind);

  platform::tasks::Task<std::string> SendVariant1Async(std::string base_address, std::string path,
                                                       std::optional<RequestParameters> parameters) override;
  platform::tasks::Task<std::string> SendVariant2Async(std::string base_address, std::string path,
                                                       std::optional<RequestParameters> parameters) override;
  platform::tasks::Task<std::string> SendVariant3Async(std::string base_address, std::string path,
                                                       std::optional<RequestParameters> parameters) override;
  platform::tasks::Task<std::string> SendVariant4Async(std::string base_address, std::string path,
                                                       std::optional<RequestParameters> parameters) override;
};

}  // namespace varrowick
