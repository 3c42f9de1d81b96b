#pragma once
// Sends one request to the stock server and gives the answer's body as text, whatever its status.

#include <optional>
#include <string>

#include "core/data/request_parameters.h"
#include "platform/tasks/task.h"

namespace varrowick {

class IApiClient {
 public:
  virtual ~IApiClient() = default;

  // A request without body; the parameters are not sent.
  virtual platform::tasks::Task<std::string> SendVariant1Async(
      std::string base_address, std::string path, std::optional<RequestParameters> parameters) = 0;
  // A request with the parameters as its JSON body (for the submit path: a SubmitItemsBody).
  virtual platform::tasks::Task<std::string> SendVariant2Async(
      std::string base_address, std::string path, std::optional<RequestParameters> parameters) = 0;
  // No request is sent; the answer is the empty text.
  virtual platform::tasks::Task<std::string> SendVariant3Async(
      std::string base_address, std::string path, std::optional<RequestParameters> parameters) = 0;
  virtual platform::tasks::Task<std::string> SendVariant4Async(
      std::string base_address, std::string path, std::optional<RequestParameters> parameters) = 0;
};

}  // namespace varrowick
