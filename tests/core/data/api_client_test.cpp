/*
 * Sends requests through ApiClient to a loopback server that records what arrives, then checks
 * method, path, headers and body on one side and the returned text on the other. The kind argument
 * decides the outcome: one kind posts a JSON body, one sends a GET without parameters, and others
 * complete with empty text and send nothing. The submit path is special, as its parameters are
 * checked and rebuilt as a fixed body before anything is sent. Requests pile up in the server for
 * the length of a test, so tests that send several pick theirs by position.
 */
#include "core/data/api_client.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/data/data_format_error.h"
#include "core/data/record_json.h"
#include "core/data/server_protocol.h"
#include "platform/http/http_types.h"
#include "platform/http/security.h"
#include "platform/tasks/main_loop.h"
#include "tests/support/loopback_server.h"

namespace varrowick {
namespace {

namespace protocol = server_protocol;
using testing::Answer;
using testing::LoopbackServer;
using testing::RecordedRequest;

// Holds one loop, server and client per test. The client is declared last and so is destroyed
// first, while the loop and the server still exist.
class ApiClientTest : public ::testing::Test {
 protected:
  // Runs the loop until the answer is there, so by the time it returns the server has recorded the
  // request. The base address ends in "/api", which therefore comes before the path in the
  // recorded request.
  std::string send(std::string path, std::optional<RequestParameters> parameters, const char* kind) {
    return loop_.run_until_complete(
        client_.SendAsync(server_.base_url() + "/api", std::move(path), std::move(parameters), kind));
  }
  // EXPECT_EQ does not end the test, so an empty list is answered with a blank request instead of
  // calling back() on nothing.
  RecordedRequest only_request() {
    auto requests = server_.requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? RecordedRequest{} : requests.back();
  }

  platform::tasks::MainLoop loop_;
  LoopbackServer server_{[](const RecordedRequest&) { return Answer{200, "answer"}; }};
  ApiClient client_;
};

TEST_F(ApiClientTest, BodyKindSendsTheParametersAsOneObjectInTheirOrder) {
  // The names are deliberately out of alphabetical order, so a sorting container would fail the
  // body check. An absent value must be written as null, not left out; the quotes are escaped
  // while the ä goes out as it is.
  RequestParameters parameters{{"zeta", "1"}, {"alpha", std::nullopt}, {"mid", "ä \"q\""}};
  EXPECT_EQ(send("/things", parameters, ApiClient::kBodyKind), "answer");

  auto request = only_request();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/api/things");
  EXPECT_EQ(request.body, R"({"zeta":"1","alpha":null,"mid":"ä \"q\""})");
  EXPECT_EQ(request.header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(request.header("Accept"), protocol::kMediaType);
  EXPECT_EQ(request.header(protocol::kClientHeaderName), protocol::kClientHeaderValue);
}

TEST_F(ApiClientTest, BodyKindWithoutParametersSendsNoBody) {
  // No parameters object and an empty one must behave alike: a POST without a body and without a
  // Content-Type, not an empty JSON object.
  for (const auto& parameters :
       {std::optional<RequestParameters>(), std::optional<RequestParameters>(RequestParameters())}) {
    send("/things", parameters, ApiClient::kBodyKind);
  }
  for (const auto& request : server_.requests()) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "");
    EXPECT_FALSE(request.has_header("Content-Type"));
    EXPECT_EQ(request.header("Accept"), protocol::kMediaType);
  }
  // Without this count the loop above would pass even if no request had arrived.
  EXPECT_EQ(server_.requests().size(), 2u);
}

TEST_F(ApiClientTest, SubmitPathSendsASubmitBodyOfExactlyTwoMembers) {
  // The records text is read into records and written again, not passed through. That drops the
  // unknown member, fills the absent ones with null and puts them in the record's own order, so Id
  // comes second although it was first in the text. The parameter "Extra" is dropped as well.
  RequestParameters parameters{{protocol::kRequestValueParameter, "token-1"},
                               {"Extra", "not sent"},
                               {protocol::kItemsParameter, R"([{"Id":4,"Quantity":2.0,"Unknown":1}])"}};
  send(protocol::kSubmitPath, parameters, ApiClient::kBodyKind);

  EXPECT_EQ(
      only_request().body,
      R"({"RequestValue":"token-1","Items":[{"ReferenceId":null,"Id":4,"Title":null,"AuxNumber":null,)"
      R"("Details":null,"Quantity":2.0,"WholeQuantity":null,"ModifiedAt":null,"AuxText":null,"Barcode":null}]})");
}

TEST_F(ApiClientTest, SubmitOfWrittenRecordsSendsWhatReadingThemBackWouldSend) {
  // One record is partly filled and the other is empty. The quotes, the non-ASCII sign and 0.1,
  // which has no exact binary form, are values that a second way of writing would be likely to
  // render differently.
  auto record = std::make_shared<ItemRecord>();
  record->Id = 4;
  record->Title = "Schraube \"M6\" ✓";
  record->Quantity = 0.1;
  const ItemList records{record, std::make_shared<ItemRecord>()};
  // An absent request value is still a parameter that was given and goes out as null. Leaving the
  // parameter out altogether is refused, as the next test shows.
  for (const std::optional<std::string>& request_value :
       {std::optional<std::string>("t\u00f6ken"), std::optional<std::string>()}) {
    RequestParameters written{{protocol::kRequestValueParameter, request_value}};
    written.SetRecords(protocol::kItemsParameter, records);
    EXPECT_TRUE(written.holds_written_records(protocol::kItemsParameter));
    RequestParameters as_text{{protocol::kRequestValueParameter, request_value},
                              {protocol::kItemsParameter, to_json_text(records)}};
    send(protocol::kSubmitPath, written, ApiClient::kBodyKind);
    send(protocol::kSubmitPath, as_text, ApiClient::kBodyKind);
    // The server keeps the requests of both rounds, two after the first and four after the second,
    // so the pair of this round is the last two.
    auto requests = server_.requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2].body,
              to_json_text(SubmitItemsBody{request_value, std::make_shared<ItemList>(records)}));
    EXPECT_EQ(requests[requests.size() - 2].body, requests.back().body);
  }

  // Text set in its place is read as any other.
  RequestParameters replaced{{protocol::kRequestValueParameter, "t"}};
  // Set() under the same name must discard the records kept by SetRecords(). If they survived, the
  // old list would be sent and the text "{}", which is not a list, would never be refused.
  replaced.SetRecords(protocol::kItemsParameter, records);
  replaced.Set(protocol::kItemsParameter, "{}");
  EXPECT_FALSE(replaced.holds_written_records(protocol::kItemsParameter));
  auto task = client_.SendAsync(server_.base_url(), protocol::kSubmitPath, replaced, ApiClient::kBodyKind);
  EXPECT_THROW(task.get(), DataFormatError);
}

TEST_F(ApiClientTest, SubmitWithoutItsParametersOrWithUnreadableRecordsSendsNothing) {
  struct Case {
    RequestParameters parameters;
    bool format_error;
  };
  // A parameter that is not there is a wrong call and gives std::invalid_argument. One that is
  // there but holds no readable list, including an absent value or the text "null", gives
  // DataFormatError.
  const Case cases[] = {
      {{{protocol::kItemsParameter, "[]"}}, false},        // no request value
      {{{protocol::kRequestValueParameter, "t"}}, false},  // no records
      {{{protocol::kRequestValueParameter, "t"}, {protocol::kItemsParameter, "{}"}}, true},    // not a list
      {{{protocol::kRequestValueParameter, "t"}, {protocol::kItemsParameter, "null"}}, true},  //
      {{{protocol::kRequestValueParameter, "t"}, {protocol::kItemsParameter, std::nullopt}}, true},
      {{{protocol::kRequestValueParameter, "t"}, {protocol::kItemsParameter, "[{"}}, true},
  };
  for (const Case& c : cases) {
    auto task =
        client_.SendAsync(server_.base_url(), protocol::kSubmitPath, c.parameters, ApiClient::kBodyKind);
    // The loop is never run here, so the task must already have failed when SendAsync returns. The
    // parameters are thus checked before any sending begins.
    ASSERT_TRUE(task.is_faulted());
    if (c.format_error) {
      EXPECT_THROW(task.get(), DataFormatError);
    } else {
      EXPECT_THROW(task.get(), std::invalid_argument);
    }
  }
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(ApiClientTest, BodylessKindSendsAGetWithoutTheParameters) {
  // The parameters are dropped, not turned into a query: the path recorded below is just
  // "/api/list".
  EXPECT_EQ(send("/list", RequestParameters{{"a", "b"}}, ApiClient::kBodylessKind), "answer");
  auto request = only_request();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/api/list");
  EXPECT_EQ(request.body, "");
  EXPECT_EQ(request.header(protocol::kClientHeaderName), protocol::kClientHeaderValue);
}

TEST_F(ApiClientTest, OtherKindsSendNothingButStillSwitchTheSecurityProtocol) {
  // The protocol is process-wide and never switched back, so an earlier test (or repetition) may have
  // switched it already: a plain address must leave it as it found it.
  const bool before = platform::http::tls12_required();
  // Variant 3 and a kind the client does not know both complete normally with empty text, so a
  // caller cannot tell from the result alone that nothing was sent.
  EXPECT_EQ(loop_.run_until_complete(client_.SendVariant3Async(server_.base_url(), "/x", std::nullopt)), "");
  EXPECT_EQ(loop_.run_until_complete(client_.SendAsync(server_.base_url(), "/x", std::nullopt, "PATCH")), "");
  EXPECT_EQ(platform::http::tls12_required(), before) << "a plain address leaves the protocol as it was";
  // Only the https scheme matters here. The request is not sent, so nothing has to listen at that
  // address, yet the switch to TLS 1.2 has taken place.
  EXPECT_EQ(loop_.run_until_complete(client_.SendVariant4Async("https://127.0.0.1:1", "/x", std::nullopt)),
            "");
  EXPECT_TRUE(platform::http::tls12_required());
  EXPECT_TRUE(server_.requests().empty());

  // Switched for good: later requests still go out (loopback here is plain HTTP).
  EXPECT_EQ(loop_.run_until_complete(client_.SendVariant2Async(server_.base_url(), "/x", std::nullopt)),
            "answer");
  EXPECT_TRUE(platform::http::tls12_required());
}

TEST_F(ApiClientTest, VariantsUseTheirKinds) {
  loop_.run_until_complete(
      client_.SendVariant1Async(server_.base_url(), "/one", RequestParameters{{"a", "b"}}));
  loop_.run_until_complete(
      client_.SendVariant2Async(server_.base_url(), "/two", RequestParameters{{"a", "b"}}));
  auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 2u);
  // Method and body are joined so that one comparison covers both: plain "GET" also proves that
  // the body is empty.
  EXPECT_EQ(requests[0].method + requests[0].body, "GET");
  EXPECT_EQ(requests[1].method + requests[1].body, R"(POST{"a":"b"})");
}

TEST(ApiClientAnswerTest, ErrorAnswersAndEmptyAnswersAreReturnedAsTheyAre) {
  platform::tasks::MainLoop loop;
  ApiClient client;
  // The status code does not reach the caller: a 500 or a 401 yields its body just as a 200 does,
  // and an empty body yields empty text. Callers have to judge the answer by its content.
  for (const Answer& answer :
       {Answer{500, R"({"error":"db down"})"}, Answer{401, "denied"}, Answer{200, ""}}) {
    LoopbackServer server([&](const RecordedRequest&) { return answer; });
    EXPECT_EQ(loop.run_until_complete(client.SendVariant2Async(server.base_url(), "/x", std::nullopt)),
              answer.body);
  }
}

TEST(ApiClientAnswerTest, NoConnectionFaultsTheTask) {
  platform::tasks::MainLoop loop;
  ApiClient client;
  // Unlike an error status, a connection that cannot be made is reported as an exception. It
  // surfaces when the task is run, not from the call that creates it.
  auto task = client.SendVariant2Async(testing::refusing_base_url(), "/x", RequestParameters{{"a", "b"}});
  EXPECT_THROW(loop.run_until_complete(task), platform::http::HttpError);
}

}  // namespace
}  // namespace varrowick
