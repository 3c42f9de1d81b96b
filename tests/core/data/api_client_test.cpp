#include "core/data/api_client.h"

#include <gtest/gtest.h>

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

class ApiClientTest : public ::testing::Test {
 protected:
  std::string Send(std::string path, std::optional<RequestParameters> parameters, const char* kind) {
    return loop.run_until_complete(
        client.SendAsync(server.base_url() + "/api", std::move(path), parameters, kind));
  }
  RecordedRequest OnlyRequest() {
    auto requests = server.requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? RecordedRequest{} : requests.back();
  }

  platform::tasks::MainLoop loop;
  LoopbackServer server{[](const RecordedRequest&) { return Answer{200, "answer"}; }};
  ApiClient client;
};

TEST_F(ApiClientTest, BodyKindSendsTheParametersAsOneObjectInTheirOrder) {
  RequestParameters parameters{{"zeta", "1"}, {"alpha", std::nullopt}, {"mid", "ä \"q\""}};
  EXPECT_EQ(Send("/things", parameters, ApiClient::BodyKind), "answer");

  auto request = OnlyRequest();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/api/things");
  EXPECT_EQ(request.body, R"({"zeta":"1","alpha":null,"mid":"ä \"q\""})");
  EXPECT_EQ(request.header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(request.header("Accept"), protocol::MediaType);
  EXPECT_EQ(request.header(protocol::ClientHeaderName), protocol::ClientHeaderValue);
}

TEST_F(ApiClientTest, BodyKindWithoutParametersSendsNoBody) {
  for (auto parameters :
       {std::optional<RequestParameters>(), std::optional<RequestParameters>(RequestParameters())}) {
    Send("/things", parameters, ApiClient::BodyKind);
  }
  for (const auto& request : server.requests()) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "");
    EXPECT_FALSE(request.has_header("Content-Type"));
    EXPECT_EQ(request.header("Accept"), protocol::MediaType);
  }
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(ApiClientTest, SubmitPathSendsASubmitBodyOfExactlyTwoMembers) {
  RequestParameters parameters{{protocol::RequestValueParameter, "token-1"},
                               {"Extra", "not sent"},
                               {protocol::ItemsParameter, R"([{"Id":4,"Quantity":2.0,"Unknown":1}])"}};
  Send(protocol::SubmitPath, parameters, ApiClient::BodyKind);

  EXPECT_EQ(
      OnlyRequest().body,
      R"({"RequestValue":"token-1","Items":[{"ReferenceId":null,"Id":4,"Title":null,"AuxNumber":null,)"
      R"("Details":null,"Quantity":2.0,"WholeQuantity":null,"ModifiedAt":null,"AuxText":null,"Barcode":null}]})");
}

TEST_F(ApiClientTest, SubmitOfWrittenRecordsSendsWhatReadingThemBackWouldSend) {
  auto record = std::make_shared<ItemRecord>();
  record->Id = 4;
  record->Title = "Schraube \"M6\" ✓";
  record->Quantity = 0.1;
  const ItemList records{record, std::make_shared<ItemRecord>()};
  for (const std::optional<std::string>& request_value :
       {std::optional<std::string>("t\u00f6ken"), std::optional<std::string>()}) {
    RequestParameters written{{protocol::RequestValueParameter, request_value}};
    written.SetRecords(protocol::ItemsParameter, records);
    EXPECT_TRUE(written.HoldsWrittenRecords(protocol::ItemsParameter));
    RequestParameters as_text{{protocol::RequestValueParameter, request_value},
                              {protocol::ItemsParameter, ToJsonText(records)}};
    Send(protocol::SubmitPath, written, ApiClient::BodyKind);
    Send(protocol::SubmitPath, as_text, ApiClient::BodyKind);
    auto requests = server.requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2].body,
              ToJsonText(SubmitItemsBody{request_value, std::make_shared<ItemList>(records)}));
    EXPECT_EQ(requests[requests.size() - 2].body, requests.back().body);
  }

  // Text set in its place is read as any other.
  RequestParameters replaced{{protocol::RequestValueParameter, "t"}};
  replaced.SetRecords(protocol::ItemsParameter, records);
  replaced.Set(protocol::ItemsParameter, "{}");
  EXPECT_FALSE(replaced.HoldsWrittenRecords(protocol::ItemsParameter));
  auto task = client.SendAsync(server.base_url(), protocol::SubmitPath, replaced, ApiClient::BodyKind);
  EXPECT_THROW(task.get(), DataFormatError);
}

TEST_F(ApiClientTest, SubmitWithoutItsParametersOrWithUnreadableRecordsSendsNothing) {
  struct Case {
    RequestParameters parameters;
    bool format_error;
  };
  const Case cases[] = {
      {{{protocol::ItemsParameter, "[]"}}, false},                                         // no request value
      {{{protocol::RequestValueParameter, "t"}}, false},                                   // no records
      {{{protocol::RequestValueParameter, "t"}, {protocol::ItemsParameter, "{}"}}, true},  // not a list
      {{{protocol::RequestValueParameter, "t"}, {protocol::ItemsParameter, "null"}}, true},  //
      {{{protocol::RequestValueParameter, "t"}, {protocol::ItemsParameter, std::nullopt}}, true},
      {{{protocol::RequestValueParameter, "t"}, {protocol::ItemsParameter, "[{"}}, true},
  };
  for (const Case& c : cases) {
    auto task = client.SendAsync(server.base_url(), protocol::SubmitPath, c.parameters, ApiClient::BodyKind);
    ASSERT_TRUE(task.is_faulted());
    if (c.format_error) {
      EXPECT_THROW(task.get(), DataFormatError);
    } else {
      EXPECT_THROW(task.get(), std::invalid_argument);
    }
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ApiClientTest, BodylessKindSendsAGetWithoutTheParameters) {
  EXPECT_EQ(Send("/list", RequestParameters{{"a", "b"}}, ApiClient::BodylessKind), "answer");
  auto request = OnlyRequest();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/api/list");
  EXPECT_EQ(request.body, "");
  EXPECT_EQ(request.header(protocol::ClientHeaderName), protocol::ClientHeaderValue);
}

TEST_F(ApiClientTest, OtherKindsSendNothingButStillSwitchTheSecurityProtocol) {
  // The protocol is process-wide and never switched back, so an earlier test (or repetition) may have
  // switched it already: a plain address must leave it as it found it.
  const bool before = platform::http::tls12_required();
  EXPECT_EQ(loop.run_until_complete(client.SendVariant3Async(server.base_url(), "/x", std::nullopt)), "");
  EXPECT_EQ(loop.run_until_complete(client.SendAsync(server.base_url(), "/x", std::nullopt, "PATCH")), "");
  EXPECT_EQ(platform::http::tls12_required(), before) << "a plain address leaves the protocol as it was";
  EXPECT_EQ(loop.run_until_complete(client.SendVariant4Async("https://127.0.0.1:1", "/x", std::nullopt)), "");
  EXPECT_TRUE(platform::http::tls12_required());
  EXPECT_TRUE(server.requests().empty());

  // Switched for good: later requests still go out (loopback here is plain HTTP).
  EXPECT_EQ(loop.run_until_complete(client.SendVariant2Async(server.base_url(), "/x", std::nullopt)),
            "answer");
  EXPECT_TRUE(platform::http::tls12_required());
}

TEST_F(ApiClientTest, VariantsUseTheirKinds) {
  loop.run_until_complete(client.SendVariant1Async(server.base_url(), "/one", RequestParameters{{"a", "b"}}));
  loop.run_until_complete(client.SendVariant2Async(server.base_url(), "/two", RequestParameters{{"a", "b"}}));
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method + requests[0].body, "GET");
  EXPECT_EQ(requests[1].method + requests[1].body, R"(POST{"a":"b"})");
}

TEST(ApiClientAnswerTest, ErrorAnswersAndEmptyAnswersAreReturnedAsTheyAre) {
  platform::tasks::MainLoop loop;
  ApiClient client;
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
  auto task = client.SendVariant2Async(testing::refusing_base_url(), "/x", RequestParameters{{"a", "b"}});
  EXPECT_THROW(loop.run_until_complete(task), platform::http::HttpError);
}

}  // namespace
}  // namespace varrowick
