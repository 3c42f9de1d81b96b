/*
 * Reads the JSON bodies of the three operations, checks the session, calls StockStore and writes
 * the JSON answer. Inside an operation a client's mistake is thrown as Refused, which
 * answering_refusals turns into an answer in the shape that belongs to the path; other exceptions,
 * such as store failures, pass on to the caller. sign_in gives the client a token and the store
 * its digest, and the later operations find the user by digesting the token again. The item list's
 * text is kept between requests and rebuilt once the store's revision has moved.
 */
#include "server/stock_service.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/data/data_format_error.h"
#include "core/data/record_json.h"
#include "core/data/server_protocol.h"
#include "server/credentials.h"

namespace varrowick::server {
namespace {

namespace protocol = server_protocol;
using Json = nlohmann::json;

constexpr int kBadRequest = 400;
constexpr int kUnauthorized = 401;
constexpr int kUnprocessable = 422;
constexpr std::int32_t kAcceptedResult =
    protocol::kSubmitAcceptedResult;  // of every operation that went through
constexpr std::int32_t kRefusedResult = 0;
constexpr int kMaxDepth = 16;

// A request the server cannot take, with what to tell its sender.
class Refused : public std::runtime_error {
 public:
  Refused(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// The request body as a JSON object, nested no deeper than any request of the application.
Json request_object(std::string_view body, std::string_view operation) {
  const std::string shape = std::string("The ") + std::string(operation) + " request must be a JSON object";
  Json object;
  try {
    // Throwing from the callback ends the parse at once, while returning false would only drop the
    // value and read on through the nesting.
    object = Json::parse(body, [](int depth, Json::parse_event_t, Json&) {
      if (depth > kMaxDepth) {
        throw DataFormatError("nested too deep");
      }
      return true;
    });
  } catch (const Json::exception&) {
    throw Refused(kBadRequest,
                  shape + ": its body is not JSON.");  // no parser detail: it may quote a password
  } catch (const DataFormatError&) {
    throw Refused(kBadRequest, shape + ": its body is nested too deep.");
  }
  // Arrays, numbers and a bare null are valid JSON too, but text_member needs an object to look
  // names up in.
  if (!object.is_object()) {
    throw Refused(kBadRequest, shape + ".");
  }
  return object;
}

// A text member that must be there.
std::string text_member(const Json& object, const char* name) {
  auto found = object.find(name);
  // An explicit null counts as missing. An empty text passes, and the callers deal with it.
  if (found == object.end() || found->is_null()) {
    throw Refused(kBadRequest, std::string("The request lacks its ") + name + " member.");
  }
  if (!found->is_string()) {
    throw Refused(kBadRequest, std::string("The request's ") + name + " member must be a text.");
  }
  return found->get<std::string>();
}

// Serves refusals and submit results, which carry no items; the list itself is written in
// list_text.
ServiceAnswer item_answer(int status, std::optional<std::string> message, std::int32_t result,
                          ItemListPtr items = nullptr) {
  return ServiceAnswer{
      status, to_json_text(SmallRecord1{std::move(message), std::move(items), result, std::nullopt})};
}

ServiceAnswer sign_in_refusal(int status, std::string message) {
  SignInResponse response;
  response.Message = std::move(message);
  response.Status = 0;
  return ServiceAnswer{status, to_json_text(response)};
}

template <class Operation>
ServiceAnswer answering_refusals(std::string_view path, Operation operation) {
  try {
    return operation();
  } catch (const Refused& refused) {
    return StockService::refusal(path, refused.status(), refused.what());
  }
}

// These full paths must be put together just as the HTTP server builds its routes, because
// refusal() compares them with the path of the request.
const std::string kSignInPath = std::string(protocol::kSignInBaseSuffix) + protocol::kSignInPath;
const std::string kFetchPath = std::string(protocol::kItemBaseSuffix) + protocol::kFetchPath;
const std::string kSubmitPath = std::string(protocol::kItemBaseSuffix) + protocol::kSubmitPath;

}  // namespace

// Hashing a random token gives a value that password_matches can work on like a stored hash,
// though no user has that password. It is made once per service, not per request.
StockService::StockService(StockStore& store)
    : store_(store), unknown_user_hash_(hash_password(new_session_token())) {}

ServiceAnswer StockService::refusal(std::string_view path, int status, std::string message) {
  if (path == kSignInPath) {
    return sign_in_refusal(status, std::move(message));
  }
  return item_answer(status, std::move(message), kRefusedResult);
}

ServiceAnswer StockService::sign_in(std::string_view body) {
  return answering_refusals(kSignInPath, [&] {
    Json request = request_object(body, "sign-in");
    std::string password = text_member(request, protocol::kPasswordParameter);
    std::string user_name = text_member(request, protocol::kUserNameParameter);

    auto user = store_.find_user(user_name);
    // The check runs before `user` is tested: putting it behind `!user ||` would skip the hashing
    // for unknown names and make their refusals quicker.
    bool matches = password_matches(user ? user->password_hash : unknown_user_hash_, password);
    if (!user || !matches) {
      // One message covers both cases, so the answer does not tell whether the user name exists.
      throw Refused(kUnauthorized, "Unknown user name or wrong password.");
    }
    std::string token = new_session_token();
    // The session is stored before the answer is built, so a client never holds a token that the
    // store failed to record.
    store_.add_session(token_digest(token), user->id);
    return ServiceAnswer{200, to_json_text(SignInResponse{std::to_string(user->id), user->display_name, token,
                                                          user->role, "Signed in.", 1, "OK"})};
  });
}

ServiceAnswer StockService::list_items(std::string_view body) {
  return answering_refusals(kFetchPath, [&] {
    Json request = request_object(body, "item list");
    if (!signed_in_user(text_member(request, protocol::kRequestValueParameter))) {
      throw Refused(kUnauthorized, "Unknown request value: sign in first.");
    }
    // Copies the text, because the cached string is shared with other requests while the answer
    // owns its body.
    return ServiceAnswer{200, *list_text()};
  });
}

ServiceAnswer StockService::submit_items(std::string_view body) {
  return answering_refusals(kSubmitPath, [&] {
    std::optional<SubmitItemsBody> request;
    try {
      request = from_json_text<SubmitItemsBody>(body);
    } catch (const DataFormatError& e) {
      throw Refused(kBadRequest, std::string("The submit request cannot be read: ") + e.what());
    }
    if (!request) {
      throw Refused(kBadRequest, "The submit request must be a JSON object.");
    }
    if (!request->RequestValue) {
      throw Refused(kBadRequest,
                    std::string("The request lacks its ") + protocol::kRequestValueParameter + " member.");
    }
    // The session is checked before the records are looked at, so a sender who is not signed in
    // gets 401 whatever the records hold.
    auto user = signed_in_user(request->RequestValue);
    if (!user) {
      throw Refused(kUnauthorized, "Unknown request value: sign in first.");
    }
    if (!request->Items || request->Items->empty()) {
      throw Refused(kBadRequest, std::string("The submit request holds no records in its ") +
                                     protocol::kItemsParameter + " member.");
    }
    // StockStore::submit throws std::invalid_argument for a missing Id, which would reach the
    // client as a 500; finding it here makes it a 400. The message counts from 1, so index 0 is
    // "Record 1".
    for (std::size_t i = 0; i < request->Items->size(); ++i) {
      if (!(*request->Items)[i]->Id) {
        throw Refused(kBadRequest, "Record " + std::to_string(i + 1) + " has no Id.");
      }
    }
    auto outcome = store_.submit(*user, *request->Items);
    if (outcome.unknown_item) {
      // The request was well formed but names an item that is not stored, hence 422 and not 400.
      // The store has rolled back the earlier records too.
      throw Refused(kUnprocessable,
                    "No item has the Id " + std::to_string(*outcome.unknown_item) + "; nothing was stored.");
    }
    auto count = request->Items->size();
    return item_answer(200, "Submitted " + std::to_string(count) + (count == 1 ? " record." : " records."),
                       kAcceptedResult);
  });
}

std::optional<std::int64_t> StockService::signed_in_user(const std::optional<std::string>& request_value) {
  if (!request_value || request_value->empty()) {
    return std::nullopt;
  }
  // The digest must be made the same way as in sign_in, since the store knows sessions by digest
  // alone.
  return store_.session_user(token_digest(*request_value));
}

std::shared_ptr<const std::string> StockService::list_text() {
  {
    std::lock_guard lock(list_mutex_);
    if (list_text_ && list_revision_ == store_.revision()) {
      return list_text_;
    }
  }
  // Reading and serialising happen without list_mutex_, so a slow rebuild does not block other
  // callers. Several threads may build the same text at once, which costs time but does no harm.
  auto snapshot = store_.items();
  auto items = std::make_shared<ItemList>(std::move(snapshot.items));
  auto text = std::make_shared<const std::string>(
      to_json_text(SmallRecord1{std::nullopt, std::move(items), kAcceptedResult, std::nullopt}));
  std::lock_guard lock(list_mutex_);
  // Keeps a slower thread from putting an older list back: if revision 6 is cached before the
  // builder of revision 5 gets here, 5 goes only to its own caller. The snapshot's revision is
  // stored, not the store's current one, which may already be ahead of this text.
  if (!list_text_ || snapshot.revision >= list_revision_) {
    list_text_ = text;
    list_revision_ = snapshot.revision;
  }
  return text;
}

}  // namespace varrowick::server
