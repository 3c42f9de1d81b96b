/*
 * Drives the HTTP client against servers run inside the test and checks both ends: what the server
 * recorded and what the waiting code gets back. A test starts a request as a task and hands it to
 * the fixture's main loop, which runs until the task ends and then returns the answer or throws
 * its HttpError. A 404 or 500 counts as an answer, while a refused connection, a timeout, an
 * oversized body and a non-web address count as errors.
 */
#include "platform/http/http_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/tasks/main_loop.h"
#include "tests/support/loopback_server.h"

namespace platform::http {
namespace {

using namespace std::chrono_literals;
using varrowick::testing::Answer;
using varrowick::testing::LoopbackServer;
using varrowick::testing::RecordedRequest;

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    client_.add_default_header("Accept", "application/json");
    client_.add_default_header("X-Test", "yes");
  }

  // Declared before the client, so it is built first and destroyed last.
  tasks::MainLoop loop_;
  HttpClient client_;
};

struct Outcome {
  Response response;
  bool resumed_on_main = false;
};

// The url is taken by value because the coroutine outlives the caller's temporary string once it
// suspends. The client is held by reference and must outlive the task, as the fixture's member
// does.
tasks::Task<Outcome> get_and_note_thread(const HttpClient& client, std::string url) {
  Outcome outcome;
  outcome.response = co_await client.get_async(std::move(url));
  // Read straight after the co_await, before anything else can suspend, so it tells which thread
  // the answer resumed on.
  outcome.resumed_on_main = tasks::MainLoop::on_main_thread();
  co_return outcome;
}

TEST_F(HttpClientTest, GetSendsTheDefaultHeadersAndResumesOnTheMainThread) {
  LoopbackServer server([](const RecordedRequest&) { return Answer{200, R"({"a":1})"}; });
  auto outcome = loop_.run_until_complete(get_and_note_thread(client_, server.base_url() + "/items?x=1"));

  EXPECT_TRUE(outcome.resumed_on_main);
  EXPECT_EQ(outcome.response.status, 200);
  EXPECT_EQ(outcome.response.body, R"({"a":1})");
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  // The query string is not part of the recorded path: "/items?x=1" was asked for.
  EXPECT_EQ(requests[0].path, "/items");
  EXPECT_EQ(requests[0].header("Accept"), "application/json");
  EXPECT_EQ(requests[0].header("X-Test"), "yes");
  EXPECT_EQ(requests[0].body, "");
}

TEST_F(HttpClientTest, PostSendsItsContentAsUtf8WithItsMediaType) {
  LoopbackServer server;
  // "ü" takes two bytes in UTF-8 and "✓" three, so a body sent in another encoding would not
  // compare equal.
  std::string text = R"({"name":"Müller ✓"})";
  auto response = loop_.run_until_complete(
      client_.post_async(server.base_url() + "/p", Content{text, "application/json"}));

  EXPECT_EQ(response.status, 200);
  auto request = server.requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.body, text);
  EXPECT_EQ(request.header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(request.header("Accept"), "application/json");
  // With an Expect header the client could hold the body back until the server agreed to take it.
  EXPECT_FALSE(request.has_header("Expect"));
}

TEST_F(HttpClientTest, LargeBodiesTravelWholeBothWays) {
  std::string large(3 * 1024 * 1024, 'x');
  // The added "!" makes the answer one byte longer than the request, 3,145,729 against 3,145,728,
  // so the two sizes cannot be mixed up.
  LoopbackServer server([&](const RecordedRequest& request) { return Answer{200, request.body + "!"}; });
  auto response =
      loop_.run_until_complete(client_.post_async(server.base_url() + "/echo", Content{large, "text/plain"}));
  EXPECT_EQ(response.body.size(), large.size() + 1);
  EXPECT_EQ(server.requests().at(0).body.size(), large.size());
}

TEST_F(HttpClientTest, AnswersAboveTheSizeLimitFailTheRequest) {
  EXPECT_GT(kDefaultMaxAnswerSize, std::size_t{100} << 20);
  client_.set_max_answer_size(64 * 1024);
  // A chunked answer announces no length, so its size shows only while the body arrives.
  for (bool chunked : {false, true}) {
    SCOPED_TRACE(chunked ? "chunked" : "announced length");
    // The limit is inclusive: 65,536 bytes are taken and 65,537 are refused.
    for (const auto& [answer_size, taken] :
         {std::pair{std::size_t{64 * 1024}, true}, {64 * 1024 + 1, false}}) {
      const std::size_t size = answer_size;  // a lambda may not capture a structured binding (clang 14)
      LoopbackServer server([&](const RecordedRequest&) {
        return Answer{200, std::string(size, 'x'), "text/plain", chunked};
      });
      auto task = client_.get_async(server.base_url() + "/big");
      if (taken) {
        EXPECT_EQ(loop_.run_until_complete(task).body.size(), size);
        continue;
      }
      try {
        loop_.run_until_complete(task);
        // Unlike FAIL, this does not leave the test, so the remaining cases still run.
        ADD_FAILURE() << "an answer above the limit was taken";
      } catch (const HttpError& e) {
        EXPECT_NE(std::string(e.what()).find("limit of 65536 bytes"), std::string::npos) << e.what();
      }
    }
  }
}

TEST_F(HttpClientTest, PostWithoutContentHasNoBodyAndClaimsNoType) {
  LoopbackServer server;
  loop_.run_until_complete(client_.post_async(server.base_url() + "/p", std::nullopt));

  auto request = server.requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.body, "");
  // A POST without a body still states a length of zero, so the server need not wait for one.
  EXPECT_EQ(request.header("Content-Length"), "0");
  EXPECT_FALSE(request.has_header("Content-Type"));
}

TEST_F(HttpClientTest, AnswersOfAnyStatusAreReturnedWithTheirBody) {
  struct Case {
    int status;
    std::string body;
  };
  for (const Case& c : {Case{500, "server broke"}, Case{404, "{\"missing\":true}"}, Case{200, ""}}) {
    LoopbackServer server([&](const RecordedRequest&) { return Answer{c.status, c.body}; });
    auto response = loop_.run_until_complete(client_.post_async(server.base_url() + "/p", std::nullopt));
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.body);
  }
}

TEST_F(HttpClientTest, RefusedConnectionFailsTheTask) {
  // Started outside the try block, so the error has to come through the task and not from the call
  // itself.
  auto task = client_.get_async(varrowick::testing::refusing_base_url() + "/x");
  try {
    loop_.run_until_complete(task);
    FAIL() << "a refused connection gave an answer";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::Connection);
  }
}

TEST_F(HttpClientTest, SilentServerFailsAfterTheTimeout) {
  EXPECT_EQ(kDefaultTimeout, 100s);
  varrowick::testing::SilentListener silent;
  client_.set_timeout(300ms);
  auto start = std::chrono::steady_clock::now();
  try {
    loop_.run_until_complete(client_.post_async(silent.base_url() + "/x", Content{"{}", "application/json"}));
    FAIL() << "a silent server gave an answer";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::Timeout);
  }
  // Ten seconds leave room for a slow machine yet stay far below the default of 100, so the 300 ms
  // set above must have been used.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST_F(HttpClientTest, AddressesOtherThanWebAddressesAreRefused) {
  auto task = client_.get_async("file:///etc/passwd");
  EXPECT_THROW(loop_.run_until_complete(task), HttpError);
}

}  // namespace
}  // namespace platform::http
