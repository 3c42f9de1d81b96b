/*
 * Talks to the stock server through the API client and turns its answers into plain results.
 * Signing in stores a request value among the application preferences, and fetching and submitting
 * read it back and send it with their requests. Answers are parsed on a worker thread. An entirely
 * empty answer is a normal outcome for all three operations, whereas the literal null or blanks
 * fault a fetch or a sign-in.
 */
#include "core/data/remote_data_service.h"

#include "core/data/api_client.h"
#include "core/data/data_format_error.h"
#include "core/data/record_json.h"
#include "core/data/stored_settings.h"
#include "platform/prefs/preferences_store.h"
#include "platform/tasks/worker.h"

namespace varrowick {
namespace {

namespace protocol = server_protocol;
using platform::tasks::Task;

std::string stored_request_value() {
  return platform::prefs::application_preferences().get_text(RequestValueKey, "");
}

// Reads an answer into its record on a worker thread, so that a long item list never holds up the main
// thread; the awaiting operation resumes where it was, and uses the record there. No record for the empty
// answer. (Not a coroutine: g++ 12 mishandles a coroutine parameter moved into a lambda.)
template <class Record>
Task<std::optional<Record>> read_answer_async(std::string answer) {
  // Nothing to parse, so no worker is started.
  if (answer.empty()) {
    return platform::tasks::completed_task(std::optional<Record>());
  }
  // The lambda owns the text because this function returns before the worker has finished with it.
  return platform::tasks::run_on_worker(
      [answer = std::move(answer)] { return from_json_text<Record>(answer); });
}

}  // namespace

RemoteDataService& process_remote_service() {
  static RemoteDataService service;
  return service;
}

RemoteDataService::RemoteDataService() : RemoteDataService(std::make_shared<ApiClient>()) {}

// The addresses are read once, so a later change of the environment does not reach this instance.
RemoteDataService::RemoteDataService(std::shared_ptr<IApiClient> client)
    : client_(std::move(client)), addresses_(protocol::ServerAddresses::from_environment()) {}

Task<ItemListPtr> RemoteDataService::FetchItemsAsync() {
  RequestParameters parameters{{protocol::kRequestValueParameter, stored_request_value()}};
  std::string answer = co_await client_->SendVariant2Async(addresses_.item_base_address, protocol::kFetchPath,
                                                           std::move(parameters));
  auto result = std::make_shared<ItemList>();
  if (!answer.empty()) {
    auto record = co_await read_answer_async<SmallRecord1>(std::move(answer));
    // The answer was not empty, so no record means that it was null or only blanks.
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
  RequestParameters parameters{{protocol::kRequestValueParameter, stored_request_value()}};
  // The records become text before the request is sent, so edits made while it is under way are
  // not included. A null record throws here and nothing is sent.
  parameters.SetRecords(protocol::kItemsParameter, records);
  std::string answer = co_await client_->SendVariant2Async(addresses_.item_base_address,
                                                           protocol::kSubmitPath, std::move(parameters));
  std::string result;
  // A result of 0 gives "0", which callers can tell from the empty text given for an empty, blank
  // or null answer.
  if (auto record = co_await read_answer_async<SmallRecord1>(std::move(answer))) {
    result = std::to_string(record->Result);
  }
  co_return result;
}

Task<std::optional<std::string>> RemoteDataService::SignInAsync(std::optional<std::string> user_name,
                                                                std::optional<std::string> password) {
  // Checked before the parameters are built, so a refused password never gets into a request.
  if (!protocol::keeps_passwords_private(addresses_.sign_in_base_address)) {
    throw protocol::InsecureSignInError(addresses_.sign_in_base_address);
  }
  // The password goes into the request body and nowhere else.
  RequestParameters parameters{{protocol::kPasswordParameter, std::move(password)},
                               {protocol::kUserNameParameter, user_name}};
  std::string answer = co_await client_->SendVariant2Async(addresses_.sign_in_base_address,
                                                           protocol::kSignInPath, std::move(parameters));
  std::optional<std::string> result;
  if (!answer.empty()) {
    auto response = co_await read_answer_async<SignInResponse>(std::move(answer));
    if (!response) {
      throw DataFormatError("the sign-in answer holds no record");
    }
    // With any other status no setting is touched and the caller gets no text.
    if (response->Status == 1) {
      auto preferences = platform::prefs::application_preferences();
      preferences.set_flag(SignedInFlagKey, true);
      // Still needed after the request, which is why the user name was copied into the parameters
      // while the password was moved.
      preferences.set_text(UserNameKey, user_name);
      preferences.set_text(SignInResultKey, response->ResultValue);
      preferences.set_text(RequestValueKey, response->RequestValue);
      result = protocol::kSignInSuccessText;
    }
  }
  co_return result;
}

}  // namespace varrowick
