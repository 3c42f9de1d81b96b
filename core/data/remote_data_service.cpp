#include "core/data/remote_data_service.h"

#include "core/data/api_client.h"
#include "core/data/data_format_error.h"
#include "core/data/record_json.h"
#include "core/data/stored_settings.h"
#include "platform/prefs/preferences_store.h"

namespace varrowick {
namespace {

namespace protocol = server_protocol;
using platform::tasks::Task;

std::string StoredRequestValue() {
  return platform::prefs::application_preferences().get_text(RequestValueKey, "");
}

}  // namespace

RemoteDataService::RemoteDataService() : RemoteDataService(std::make_shared<ApiClient>()) {}

RemoteDataService::RemoteDataService(std::shared_ptr<IApiClient> client)
    : client_(std::move(client)), addresses_(protocol::ServerAddresses::FromEnvironment()) {}

Task<ItemListPtr> RemoteDataService::FetchItemsAsync() {
  RequestParameters parameters{{protocol::RequestValueParameter, StoredRequestValue()}};
  std::string answer = co_await client_->SendVariant2Async(addresses_.ItemBaseAddress, protocol::FetchPath,
                                                           std::move(parameters));
  auto result = std::make_shared<ItemList>();
  if (!answer.empty()) {
    auto record = FromJsonText<SmallRecord1>(answer);
    if (!record) {
      throw DataFormatError("the item list answer holds no record");
    }
    if (record->Items && !record->Items->empty()) {
      result = std::move(record->Items);
    }
  }
  co_return result;
}

Task<std::string> RemoteDataService::SubmitItemsAsync(ItemList records) {
  RequestParameters parameters{{protocol::RequestValueParameter, StoredRequestValue()},
                               {protocol::ItemsParameter, ToJsonText(records)}};
  std::string answer = co_await client_->SendVariant2Async(addresses_.ItemBaseAddress, protocol::SubmitPath,
                                                           std::move(parameters));
  std::string result;
  if (!answer.empty()) {
    if (auto record = FromJsonText<SmallRecord1>(answer)) {
      result = std::to_string(record->Result);
    }
  }
  co_return result;
}

Task<std::optional<std::string>> RemoteDataService::SignInAsync(std::optional<std::string> userName,
                                                                std::optional<std::string> password) {
  // The password goes into the request body and nowhere else.
  RequestParameters parameters{{protocol::PasswordParameter, std::move(password)},
                               {protocol::UserNameParameter, userName}};
  std::string answer = co_await client_->SendVariant2Async(addresses_.SignInBaseAddress, protocol::SignInPath,
                                                           std::move(parameters));
  std::optional<std::string> result;
  if (!answer.empty()) {
    auto response = FromJsonText<SignInResponse>(answer);
    if (!response) {
      throw DataFormatError("the sign-in answer holds no record");
    }
    if (response->Status == 1) {
      auto preferences = platform::prefs::application_preferences();
      preferences.set_flag(SignedInFlagKey, true);
      preferences.set_text(UserNameKey, userName);
      preferences.set_text(SignInResultKey, response->ResultValue);
      preferences.set_text(RequestValueKey, response->RequestValue);
      result = protocol::SignInSuccessText;
    }
  }
  co_return result;
}

}  // namespace varrowick
