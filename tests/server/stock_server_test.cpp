// The stock server program on a free loopback port: its three operations, its refusals, concurrent
// submissions and a restart, checked over HTTP and in the database it leaves on disk.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "core/data/record_json.h"
#include "core/data/server_protocol.h"
#include "tests/server/support/server_process.h"
#include "tests/server/support/stock_server_client.h"

namespace varrowick {
namespace {

namespace protocol = server_protocol;
using testing::post;
using testing::ServerProcess;
using Json = nlohmann::json;

const std::string kSignInPath = std::string(protocol::kSignInBaseSuffix) + protocol::kSignInPath;
const std::string kListPath = std::string(protocol::kItemBaseSuffix) + protocol::kFetchPath;
const std::string kSubmitPath = std::string(protocol::kItemBaseSuffix) + protocol::kSubmitPath;
// How many items a fresh database is seeded with. The restart test compares against it again, so
// seeding twice would show.
constexpr std::size_t kDemoItemCount = 36;

std::string list_body(const std::string& token) {
  return Json{{protocol::kRequestValueParameter, token}}.dump();
}

// A submit body as the application sends it: a SubmitItemsBody of whole records.
std::string submit_body(const std::string& token, std::int32_t id, double quantity, std::string stamp) {
  auto record = std::make_shared<ItemRecord>();
  record->Id = id;
  record->Quantity = quantity;
  // The cast cuts the fraction off: 7.5 is sent with a whole quantity of 7.
  record->WholeQuantity = static_cast<std::int32_t>(quantity);
  record->ModifiedAt = std::move(stamp);
  return to_json_text(SubmitItemsBody{token, std::make_shared<ItemList>(ItemList{record})});
}

// Each test gets its own folder, database and running server. The helpers look at the server from
// two sides: list and item ask over HTTP, count reads the database file directly.
class StockServerTest : public ::testing::Test {
 protected:
  StockServerTest() { start(); }

  // emplace destroys a former server before it starts the next one on the same database. The new
  // process gets a new port, so tests call url() afresh and do not keep its value.
  void start() { server_.emplace(std::vector<std::string>{"--db", database_.string()}); }
  const std::string& url() const { return server_->url(); }

  // A wrong status is recorded but does not stop the test; an unreadable answer becomes an empty
  // record, so callers check Items before using it.
  SmallRecord1 list(const std::string& token) {
    auto answer = post(url(), kListPath, list_body(token));
    EXPECT_EQ(answer.status, 200) << answer.body;
    return from_json_text<SmallRecord1>(answer.body).value_or(SmallRecord1{});
  }
  // Fetches the list anew on each call, so it shows the server's present state. An unknown id
  // records a failure and gives a blank record, never null, so callers can dereference the result.
  ItemRecordPtr item(const std::string& token, std::int32_t id) {
    auto answer = list(token);
    // Gives a copy of the list, or an empty one when the answer has none; the loop keeps that
    // temporary alive.
    for (const auto& record : answer.Items ? *answer.Items : ItemList{}) {
      if (record->Id == id) {
        return record;
      }
    }
    ADD_FAILURE() << "no item " << id;
    return std::make_shared<ItemRecord>();
  }
  std::string count(const std::string& table) {
    return testing::query_rows(database_, "SELECT COUNT(*) FROM " + table).at(0).at(0);
  }

  // The order matters: database_ is built from folder_, and server_, destroyed first, stops before
  // the folder is removed.
  testing::TemporaryFolder folder_;
  std::filesystem::path database_ = folder_.path() / "stock.db";
  std::optional<ServerProcess> server_;
};

TEST_F(StockServerTest, SignInListAndSubmitKeepTheSubmittedQuantityAndStamp) {
  std::string token = testing::sign_in(url(), testing::kDemoUser, testing::kDemoPassword);
  ASSERT_FALSE(token.empty());
  // A second sign-in gives a different token and must not end the first, which the rest of the
  // test goes on using.
  EXPECT_NE(testing::sign_in(url(), testing::kDemoUser, testing::kDemoPassword), token);

  auto listed = list(token);
  ASSERT_TRUE(listed.Items);
  ASSERT_EQ(listed.Items->size(), kDemoItemCount);
  for (const auto& record : *listed.Items) {
    EXPECT_TRUE(record->Id && record->ReferenceId && record->Title && record->Barcode)
        << to_json_text(*record);
  }

  auto answer = post(url(), kSubmitPath, submit_body(token, 3, 7.5, "2024-05-01 10:20:30"));
  EXPECT_EQ(answer.status, 200);
  auto result = from_json_text<SmallRecord1>(answer.body);
  ASSERT_TRUE(result);
  // The answer carries a number while the protocol constant is a text, so the number is converted
  // for the comparison.
  EXPECT_EQ(std::to_string(result->Result), protocol::kSubmitSuccessText);

  auto changed = item(token, 3);
  EXPECT_EQ(changed->Quantity, 7.5);
  EXPECT_EQ(changed->WholeQuantity, 7);
  EXPECT_EQ(changed->ModifiedAt, "2024-05-01 10:20:30");
  // Index 2 is the item with Id 3, as the list runs in Id order from 1. The submitted record had
  // no Title, so a missing member must not wipe the stored one.
  EXPECT_EQ(changed->Title, (*listed.Items)[2]->Title);  // the server's own members stay

  // The time of receipt differs on each run, so the query only asks whether it is filled and gets
  // "1" for yes.
  auto rows = testing::query_rows(
      database_,
      "SELECT s.user_id, s.received_at <> '', i.item_id, i.quantity, i.whole_quantity, "
      "i.modified_at FROM submissions s JOIN submitted_items i ON i.submission_id = s.id");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "1", "3", "7.5", "7", "2024-05-01 10:20:30"}));
}

TEST_F(StockServerTest, RefusesBadRequestsWithAClearAnswerAndStaysUp) {
  std::string token = testing::sign_in(url(), testing::kDemoUser, testing::kDemoPassword);
  ASSERT_FALSE(token.empty());
  // Id 1 exists and 5 differs from its seeded quantity of 12, so a refused submission that was
  // stored after all would show at the end.
  std::string record = R"({"Id":1,"Quantity":5.0})";
  struct Case {
    std::string path;
    std::string body;
    int status;
    std::string message_part;
  };
  // A wrong password, an unknown name and a name in other letter case must get the same status and
  // text, so the answer does not tell which part was wrong. The submission that pairs a known Id
  // with 999 checks that one unknown Id refuses the whole list.
  const Case cases[] = {
      {kSignInPath, R"({"Password":"wrong","UserName":"demo"})", 401, "wrong password"},
      {kSignInPath, R"({"Password":"varrowick-demo","UserName":"nobody"})", 401, "wrong password"},
      {kSignInPath, R"({"Password":"varrowick-demo","UserName":"Demo"})", 401, "wrong password"},
      {kSignInPath, R"({"Password":"varrowick-d)", 400, "not JSON"},
      {kSignInPath, R"({"Password":"x","UserName":5})", 400, "UserName member must be a text"},
      {kSignInPath, R"({"Password":"x","UserName":null})", 400, "lacks its UserName"},
      {kSignInPath, R"({"UserName":"demo"})", 400, "lacks its Password"},
      {kSignInPath, R"(["demo"])", 400, "must be a JSON object"},
      {kSignInPath, "", 400, "not JSON"},
      {kListPath, R"({"RequestValue":"not-a-token"})", 401, "sign in first"},
      {kListPath, R"({"RequestValue":""})", 401, "sign in first"},
      {kListPath, "{}", 400, "lacks its RequestValue"},
      {kListPath, R"({"RequestValue":["x"]})", 400, "must be a text"},
      {kListPath, std::string(5000, '[') + std::string(5000, ']'), 400, "nested too deep"},
      {kSubmitPath, R"({"RequestValue":"not-a-token","Items":[)" + record + "]}", 401, "sign in first"},
      {kSubmitPath, R"({"Items":[)" + record + "]}", 400, "lacks its RequestValue"},
      {kSubmitPath, R"({"RequestValue":")" + token + R"(","Items":"x"})", 400, "Items is not a list"},
      {kSubmitPath, R"({"RequestValue":")" + token + R"(","Items":[]})", 400, "holds no records"},
      {kSubmitPath, R"({"RequestValue":")" + token + R"("})", 400, "holds no records"},
      {kSubmitPath, R"({"RequestValue":")" + token + R"(","Items":[{"Id":"1"}]})", 400, "Id is not"},
      {kSubmitPath, R"({"RequestValue":")" + token + R"(","Items":[{"Quantity":1}]})", 400, "has no Id"},
      {kSubmitPath, R"({"RequestValue":")" + token + R"(","Items":[)" + record + R"(,{"Id":999}]})", 422,
       "No item has the Id 999"},
      {kSubmitPath, std::string(5000, '[') + std::string(5000, ']'), 400, "cannot be read"},
      {kSubmitPath, "{\"RequestValue\":\"" + std::string(2 * 1024 * 1024, 'a') + "\"}", 413, "too large"},
      {"/api/items/remove", "{}", 404, "No such operation"},
  };
  for (const auto& c : cases) {
    // Cut to 80 characters because one body is over 2 MiB long.
    SCOPED_TRACE(c.path + " " + c.body.substr(0, 80));
    auto answer = post(url(), c.path, c.body);
    EXPECT_EQ(answer.status, c.status);
    std::optional<std::string> message;
    // Sign-in answers with its own type; the other paths, even the unknown one, answer with the
    // type that lists and submissions use.
    if (c.path == kSignInPath) {
      auto response = from_json_text<SignInResponse>(answer.body);
      ASSERT_TRUE(response) << answer.body;
      EXPECT_EQ(response->Status, 0);
      EXPECT_FALSE(response->RequestValue);
      message = response->Message;
    } else {
      auto response = from_json_text<SmallRecord1>(answer.body);
      ASSERT_TRUE(response) << answer.body;
      EXPECT_NE(std::to_string(response->Result), protocol::kSubmitSuccessText);
      EXPECT_FALSE(response->Items);
      message = response->Message;
    }
    EXPECT_NE(message.value_or("").find(c.message_part), std::string::npos) << message.value_or("(none)");
    // A refusal never echoes a password back, not even from a body cut short inside it.
    EXPECT_EQ(answer.body.find("varrowick-d"), std::string::npos);
  }
  // The path exists but takes another method; the answer must name the one it takes.
  auto bodyless = testing::request(url(), "GET", kListPath);
  EXPECT_EQ(bodyless.status, 404);
  EXPECT_NE(bodyless.body.find("POST"), std::string::npos);

  // Nothing of the refused submissions was stored (the one with a known record first included), and the
  // server still serves.
  EXPECT_EQ(count("submitted_items"), "0");
  // Still the seeded 12, not the 5 of the refused record.
  EXPECT_EQ(item(token, 1)->Quantity, 12.0);
}

TEST_F(StockServerTest, ConcurrentSubmissionsLoseNoUpdate) {
  std::string token = testing::sign_in(url(), testing::kDemoUser, testing::kDemoPassword);
  ASSERT_FALSE(token.empty());
  constexpr int kClients = 8;
  constexpr int kRounds = 10;
  // Lies outside the clients' own items, which are 1 to 8.
  constexpr std::int32_t kSharedItem = 20;
  std::vector<std::thread> clients;
  std::atomic<int> accepted = 0;
  for (int client = 0; client < kClients; ++client) {
    // The client number is captured by value because the loop changes it. The rest is captured by
    // reference, which holds because the threads are joined before those variables go away.
    clients.emplace_back([&, client] {
      for (int round = 1; round <= kRounds; ++round) {
        // Each client counts its own item up, and all of them write the shared item.
        for (auto [id, quantity] :
             {std::pair{client + 1, round}, std::pair{kSharedItem, client * 100 + round}}) {
          auto answer = post(url(), kSubmitPath, submit_body(token, id, quantity, "stamp"));
          accepted += answer.status == 200 ? 1 : 0;
        }
      }
    });
  }
  for (auto& client : clients) {
    client.join();
  }
  // 8 clients, 10 rounds and 2 submissions a round make 160, each with one record, so both tables
  // must hold 160 rows.
  EXPECT_EQ(accepted, 2 * kClients * kRounds);
  EXPECT_EQ(count("submissions"), std::to_string(2 * kClients * kRounds));
  EXPECT_EQ(count("submitted_items"), std::to_string(2 * kClients * kRounds));
  for (int client = 0; client < kClients; ++client) {
    // A client sends its next submission only after the last was answered, so its own item must
    // end at the final round's value, 10.
    EXPECT_EQ(item(token, client + 1)->Quantity, kRounds) << "client " << client;
  }
  // The shared item holds what the last stored submission to it says.
  auto last = testing::query_rows(database_,
                                  "SELECT quantity FROM submitted_items WHERE item_id = 20 "
                                  "ORDER BY submission_id DESC LIMIT 1");
  // Any client may win the race, so the expected value comes from the stored submissions. The
  // query spells out the item's number, so it must change together with kSharedItem.
  EXPECT_EQ(item(token, kSharedItem)->Quantity, std::stod(last.at(0).at(0)));
}

TEST_F(StockServerTest, ARestartKeepsItemsSubmissionsAndSignIns) {
  std::string token = testing::sign_in(url(), testing::kDemoUser, testing::kDemoPassword);
  ASSERT_EQ(post(url(), kSubmitPath, submit_body(token, 5, 42, "before restart")).status, 200);
  // The first server must end cleanly before the next one opens the same database.
  EXPECT_EQ(server_->stop(), 0);

  start();
  auto listed = list(token);  // the request value of the last run still serves
  ASSERT_TRUE(listed.Items);
  EXPECT_EQ(listed.Items->size(), kDemoItemCount);  // seeded once
  EXPECT_EQ(item(token, 5)->Quantity, 42.0);
  EXPECT_EQ(item(token, 5)->ModifiedAt, "before restart");
  // The restart neither lost the stored submission nor added it again.
  EXPECT_EQ(count("submitted_items"), "1");
}

}  // namespace
}  // namespace varrowick
