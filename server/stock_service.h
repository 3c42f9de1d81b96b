#pragma once
// The stock server's three operations on request bodies, free of HTTP: sign-in, the item list and
// submissions. Every answer is a JSON body the application reads (a sign-in answer or an item-list
// answer) with an HTTP status; a refusal carries a message that says what was wrong.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "server/stock_store.h"

namespace varrowick::server {

struct ServiceAnswer {
  int status = 200;
  std::string body;
};

class StockService {
 public:
  explicit StockService(StockStore& store);

  // {"Password": text, "UserName": text} -> a sign-in answer whose RequestValue is a new session token.
  ServiceAnswer sign_in(std::string_view body);
  // {"RequestValue": token} -> every item.
  ServiceAnswer list_items(std::string_view body);
  // {"RequestValue": token, "Items": [records]} -> the submission's result, all records or none.
  ServiceAnswer submit_items(std::string_view body);

  // A refusal in the answer shape of the operation at `path`: a sign-in answer for the sign-in path,
  // an item-list answer for any other.
  static ServiceAnswer refusal(std::string_view path, int status, std::string message);

 private:
  std::optional<std::int64_t> signed_in_user(const std::optional<std::string>& request_value);
  std::shared_ptr<const std::string> list_text();

  StockStore& store_;
  // Checked against when the user name is unknown, so a refusal takes as long either way.
  std::string unknown_user_hash_;

  // The last item-list answer and the store revision it shows.
  std::mutex list_mutex_;
  std::uint64_t list_revision_ = 0;
  std::shared_ptr<const std::string> list_text_;
};

}  // namespace varrowick::server
