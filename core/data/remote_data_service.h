#pragma once
// The application's access to the stock server: sign-in, fetching the item list and submitting items.
// Each operation reads the stored settings it needs when it runs; a failed request, an answer that cannot
// be read and a failing settings store fault its task.

#include <memory>
#include <optional>
#include <string>

#include "core/data/i_api_client.h"
#include "core/data/item_record.h"
#include "core/data/server_protocol.h"
#include "platform/tasks/task.h"

namespace varrowick {

class RemoteDataService {
 public:
  // Over a new ApiClient.
  RemoteDataService();
  explicit RemoteDataService(std::shared_ptr<IApiClient> client);

  // The server's records; an empty list, never null, when it has none.
  platform::tasks::Task<ItemListPtr> FetchItemsAsync();
  // The server's integer result as decimal text, or the empty text when the answer gives none.
  platform::tasks::Task<std::string> SubmitItemsAsync(ItemList records);
  // server_protocol::SignInSuccessText once signed in (and the sign-in is stored), else no text. Fails
  // with server_protocol::InsecureSignInError, sending nothing, when the sign-in address is plain http
  // to another machine.
  platform::tasks::Task<std::optional<std::string>> SignInAsync(std::optional<std::string> user_name,
                                                                std::optional<std::string> password);

 private:
  std::shared_ptr<IApiClient> client_;
  server_protocol::ServerAddresses addresses_;
};

// The one service of the process, over its own ApiClient, made on first use (the application object hands
// it out as App::RemoteService; the view models below the application reach it here). Making it sends
// nothing and reads no setting; it takes the server's address from the environment then.
RemoteDataService& process_remote_service();

}  // namespace varrowick
