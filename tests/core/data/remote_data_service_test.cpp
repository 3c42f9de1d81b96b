/*
 * Runs the item and sign-in requests against a real HTTP server on this machine and compares both
 * directions: the exact bodies and paths sent, and the values, errors and stored settings that
 * come of each answer. A fixture test sets the answer, runs the returned task on the main loop and
 * then looks at the recorded request or the settings. The service address travels through an
 * environment variable, so a test that needs another address sets the variable first and builds
 * its own service. The address rules themselves are checked without a server.
 */
#include "core/data/remote_data_service.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <latch>
#include <memory>
#include <sstream>

#include "core/data/data_format_error.h"
#include "core/data/stored_settings.h"
#include "platform/http/http_types.h"
#include "platform/prefs/preferences_store.h"
#include "platform/tasks/main_loop.h"
#include "platform/tasks/worker.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temporary_xdg_folders.h"

namespace varrowick {
namespace {

namespace fs = std::filesystem;
namespace protocol = server_protocol;
using platform::prefs::application_preferences;
using testing::Answer;
using testing::LoopbackServer;
using testing::RecordedRequest;

// A loopback stock server whose next answer the test sets, the service pointed at it through the
// environment, and the settings in a temporary config folder.
class RemoteDataServiceTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the server already has its address here. The
  // service is created only after the variable is set, so it cannot pick up an earlier address.
  // The extra slash puts the trimming of the root on the path of the fixture's requests: a doubled
  // slash would break the path comparisons.
  RemoteDataServiceTest() {
    ::setenv(protocol::kServerUrlVariable, (server_.base_url() + "/").c_str(), 1);
    service_ = std::make_unique<RemoteDataService>();
  }
  // Also clears the address that some tests put in place of the fixture's, so no later test
  // inherits it.
  ~RemoteDataServiceTest() override { ::unsetenv(protocol::kServerUrlVariable); }

  // The answer stays in force for each later request until the next call. The lock is the one the
  // server's handler takes, because the handler may run on another thread.
  void answering(std::string body, int status = 200) {
    std::lock_guard lock(answer_mutex_);
    answer_ = Answer{status, std::move(body)};
  }
  // EXPECT_FALSE records a failure but does not leave the function, so the empty case needs its
  // own return: back() on an empty vector is undefined.
  RecordedRequest last_request() {
    auto requests = server_.requests();
    EXPECT_FALSE(requests.empty());
    return requests.empty() ? RecordedRequest{} : requests.back();
  }
  // Drives the main loop until the task ends, then hands out its result. A failure of the task
  // comes out as an exception, which the EXPECT_THROW checks rely on.
  template <class T>
  T Run(platform::tasks::Task<T> task) {
    return loop_.run_until_complete(std::move(task));
  }
  // Reads the raw file instead of asking for keys, so a text stored under an unexpected key is
  // found too. A missing file gives an empty text.
  std::string settings_file_text() {
    std::ifstream in(platform::prefs::default_preferences_file());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The order of the members matters, since they are destroyed in reverse: the service goes first,
  // and the server goes before the mutex and the answer its handler uses. The config folder
  // outlasts them all.
  testing::TemporaryConfigFolder config_;
  std::mutex answer_mutex_;
  Answer answer_;
  LoopbackServer server_{[this](const RecordedRequest&) {
    std::lock_guard lock(answer_mutex_);
    return answer_;
  }};
  platform::tasks::MainLoop loop_;
  std::unique_ptr<RemoteDataService> service_;
};

TEST(ServerAddressesTest, DefaultIsLoopbackAndTheEnvironmentReplacesOnlyTheRoot) {
  ::unsetenv(protocol::kServerUrlVariable);
  auto defaults = protocol::ServerAddresses::from_environment();
  EXPECT_EQ(defaults.item_base_address, "http://127.0.0.1:5080/api/items");
  EXPECT_EQ(defaults.sign_in_base_address, "http://127.0.0.1:5080/api/account");

  ::setenv(protocol::kServerUrlVariable, "https://stock.example//", 1);
  auto configured = protocol::ServerAddresses::from_environment();
  EXPECT_EQ(configured.item_base_address, "https://stock.example/api/items");
  EXPECT_EQ(configured.sign_in_base_address, "https://stock.example/api/account");
  ::unsetenv(protocol::kServerUrlVariable);
}

// With nothing stored the member is still sent, as an empty text and not as null or left out.
TEST_F(RemoteDataServiceTest, FetchBeforeAnySignInSendsTheEmptyRequestValue) {
  answering("");
  Run(service_->FetchItemsAsync());
  auto request = last_request();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, std::string(protocol::kItemBaseSuffix) + protocol::kFetchPath);
  EXPECT_EQ(request.body, R"({"RequestValue":""})");
}

TEST_F(RemoteDataServiceTest, FetchGivesTheServersRecordsOrANewEmptyList) {
  // An empty body, an empty list, a missing list and a null list all count as no records. The
  // caller gets a list it can use without a null check.
  for (const char* empty : {"", R"({"Items":[],"Result":0})", R"({"Result":0})", R"({"Items":null})"}) {
    answering(empty);
    auto records = Run(service_->FetchItemsAsync());
    ASSERT_NE(records, nullptr) << empty;
    EXPECT_TRUE(records->empty()) << empty;
  }

  // Each record leaves out some members. The first has no Barcode, and that field must stay unset
  // instead of becoming an empty text.
  answering(
      R"({"Message":"ok","Items":[{"Id":1,"Title":"Bolt","Quantity":3.5},{"Id":2,"Barcode":"400"}],"Result":0})");
  auto records = Run(service_->FetchItemsAsync());
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[0]->Title, "Bolt");
  EXPECT_EQ((*records)[0]->Quantity, 3.5);
  EXPECT_FALSE((*records)[0]->Barcode);
  EXPECT_EQ((*records)[1]->Barcode, "400");
}

TEST_F(RemoteDataServiceTest, FetchReadsTheAnswerOnAWorkerAndNotOnTheMainThread) {
  answering(R"({"Items":[{"Id":1,"Title":"Bolt"}],"Result":0})");
  auto fetch = service_->FetchItemsAsync();  // its transfer is queued for a worker now
  // Hold every worker. The last one is free only once the transfer has ended, so by then its answer
  // waits for the main loop, and whatever the fetch queues for a worker next waits for the release.
  const std::size_t workers = platform::tasks::worker_count();
  // A worker that has counted down then blocks, so it cannot take a second hold. The count
  // therefore reaches zero only when each worker has one.
  std::latch holding(static_cast<std::ptrdiff_t>(workers));
  // Declared before the guard that sets it, so the promise still exists when the guard runs at the
  // end of the test.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The workers go free however the test ends, or later tests would find none.
  std::unique_ptr<std::promise<void>, void (*)(std::promise<void>*)> let_go(
      &release, [](std::promise<void>* promise) { promise->set_value(); });
  for (std::size_t i = 0; i < workers; ++i) {
    platform::tasks::post_to_worker([&holding, released] {
      holding.count_down();
      released.wait();
    });
  }
  holding.wait();
  // Runs what the main loop has waiting until a pass finds nothing. If the answer were read on
  // this thread, the fetch would be complete after this loop.
  while (loop_.run_pending() > 0) {
  }
  EXPECT_FALSE(fetch.is_completed()) << "the answer was read on the main thread";

  // The workers must be free before the fetch is run to its end, because its next step waits for
  // one of them. Run would otherwise never return.
  let_go.reset();
  auto records = Run(std::move(fetch));
  ASSERT_EQ(records->size(), 1u);
  EXPECT_EQ((*records)[0]->Title, "Bolt");
}

TEST_F(RemoteDataServiceTest, FetchFailsOnNoRecordAnUnfitRecordOrAFailedRequest) {
  // These are JSON null, a text that is not JSON, a record whose Id has the wrong type, and an
  // array in place of the object. Unlike an empty body, none of them passes as an empty list.
  for (const char* unreadable : {"null", "<html>502</html>", R"({"Items":[{"Id":"one"}]})", R"([1,2])"}) {
    answering(unreadable);
    EXPECT_THROW(Run(service_->FetchItemsAsync()), DataFormatError) << unreadable;
  }
  ::setenv(protocol::kServerUrlVariable, testing::refusing_base_url().c_str(), 1);
  // A failed connection must surface as an HttpError, so a caller can tell it from an answer that
  // could not be read.
  RemoteDataService unreachable;
  EXPECT_THROW(Run(unreachable.FetchItemsAsync()), platform::http::HttpError);
}

TEST_F(RemoteDataServiceTest, SubmitSendsTheRequestValueAndTheRecordsAndGivesTheResultAsText) {
  application_preferences().set_text(RequestValueKey, "token-7");
  auto record = std::make_shared<ItemRecord>();
  record->Id = 12;
  record->Quantity = 4.0;
  record->ModifiedAt = "2024-05-01 09:30:00";

  struct Case {
    std::string answer;
    std::string result;
  };
  // The numeric result comes back as decimal text, so -3 gives "-3". An empty body and a JSON null
  // both give an empty text here, whereas a fetch fails on null.
  for (const Case& c : {Case{R"({"Result":0})", "0"}, Case{R"({"Result":-3,"Items":[]})", "-3"}, Case{"", ""},
                        Case{"null", ""}}) {
    answering(c.answer);
    EXPECT_EQ(Run(service_->SubmitItemsAsync({record})), c.result) << c.answer;
  }
  auto request = last_request();
  EXPECT_EQ(request.path, std::string(protocol::kItemBaseSuffix) + protocol::kSubmitPath);
  // The whole body is compared, which fixes the order of the members, the nulls written for unset
  // fields and the decimal in 4.0. The stored request value travels beside the records.
  EXPECT_EQ(request.body,
            R"({"RequestValue":"token-7","Items":[{"ReferenceId":null,"Id":12,"Title":null,"AuxNumber":null,)"
            R"("Details":null,"Quantity":4.0,"WholeQuantity":null,"ModifiedAt":"2024-05-01 09:30:00",)"
            R"("AuxText":null,"Barcode":null}]})");

  // A Result of the wrong type is an error and is not passed on as text.
  answering(R"({"Result":"zero"})");
  EXPECT_THROW(Run(service_->SubmitItemsAsync({record})), DataFormatError);
}

TEST_F(RemoteDataServiceTest, SubmitOfANullRecordFaultsBeforeAnythingIsSent) {
  // The null comes second, after a usable record, so the whole list has to be checked before
  // sending. The task is already faulted when it is returned; the main loop is never run.
  auto task = service_->SubmitItemsAsync({std::make_shared<ItemRecord>(), nullptr});
  ASSERT_TRUE(task.is_faulted());
  EXPECT_THROW(task.get(), DataFormatError);
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(RemoteDataServiceTest, SuccessfulSignInStoresTheAnswerButNeverThePassword) {
  answering(R"({"AccountId":"a1","RequestValue":"token-9","Status":1,"ResultValue":"welcome"})");
  // The spaces around the name are deliberate: they must arrive unchanged in the request and in
  // the stored name.
  auto result = Run(service_->SignInAsync(" Ada ", "s3cret-pw"));
  EXPECT_EQ(result, protocol::kSignInSuccessText);

  auto request = last_request();
  EXPECT_EQ(request.path, std::string(protocol::kSignInBaseSuffix) + protocol::kSignInPath);
  EXPECT_EQ(request.body, R"({"Password":"s3cret-pw","UserName":" Ada "})");

  auto settings = application_preferences();
  EXPECT_TRUE(settings.get_flag(SignedInFlagKey, false));
  EXPECT_EQ(settings.get_text(UserNameKey, ""), " Ada ");
  EXPECT_EQ(settings.get_text(SignInResultKey, ""), "welcome");
  EXPECT_EQ(settings.get_text(RequestValueKey, ""), "token-9");
  // The search covers the whole file, so the password may not appear under any key.
  EXPECT_EQ(settings_file_text().find("s3cret-pw"), std::string::npos);

  // Later requests carry the stored request value.
  answering("");
  Run(service_->FetchItemsAsync());
  EXPECT_EQ(last_request().body, R"({"RequestValue":"token-9"})");
}

// Only a Status of 1 signs in. The values 0 and 2, a missing Status and an empty body all give no
// result, and a RequestValue in a refused answer is ignored. The settings file is not even
// created.
TEST_F(RemoteDataServiceTest, RefusedOrEmptySignInStoresNothing) {
  for (const char* refused :
       {R"({"Status":0,"RequestValue":"x"})", R"({"Status":2,"RequestValue":"x"})", "{}", ""}) {
    answering(refused);
    EXPECT_EQ(Run(service_->SignInAsync("user", "pw")), std::nullopt) << refused;
  }
  EXPECT_FALSE(fs::exists(platform::prefs::default_preferences_file()));
}

TEST_F(RemoteDataServiceTest, SignInWithNothingTypedSendsNullsAndFailsOnNoRecord) {
  answering("null");
  EXPECT_THROW(Run(service_->SignInAsync(std::nullopt, std::nullopt)), DataFormatError);
  EXPECT_EQ(last_request().body, R"({"Password":null,"UserName":null})");
  // The Status is text here, not a number, and is not converted. The HTTP status of 500 does not
  // change the kind of error: the body is still read and fails as a format error.
  answering(R"({"Status":"1"})", 500);
  EXPECT_THROW(Run(service_->SignInAsync("u", "p")), DataFormatError);
  EXPECT_FALSE(fs::exists(platform::prefs::default_preferences_file()));
}

TEST_F(RemoteDataServiceTest, SignInWithAbsentTextsInTheAnswerStoresThemAsEmpty) {
  // An older value is stored first to show that it does not survive. After a sign-in whose answer
  // has no RequestValue, reading the key gives the caller's fallback and not "old".
  application_preferences().set_text(RequestValueKey, "old");
  answering(R"({"Status":1})");
  EXPECT_EQ(Run(service_->SignInAsync("user", "pw")), protocol::kSignInSuccessText);
  EXPECT_EQ(application_preferences().get_text(RequestValueKey, "default"), "default");
  EXPECT_EQ(application_preferences().get_text(SignInResultKey, "default"), "default");
}

TEST(SignInAddressTest, OnlyTlsOrThisMachineKeepsThePasswordPrivate) {
  struct Case {
    const char* address;
    bool keeps_private;
  };
  for (const Case& c : {
           Case{"https://stock.example/api/account", true},
           Case{"HTTPS://stock.example", true},
           Case{"http://127.0.0.1:5080/api/account", true},
           Case{"http://127.1.2.3/api", true},
           Case{"http://localhost:5080", true},
           Case{"http://LocalHost/api", true},
           Case{"http://[::1]:5080/api", true},
           Case{"http://user:pw@127.0.0.1/api", true},
           Case{"http://stock.example/api/account", false},
           Case{"http://192.0.2.7:5080", false},
           Case{"http://0.0.0.0:5080", false},
           Case{"http://127.0.0.1.stock.example/api", false},
           Case{"http://localhost.stock.example", false},
           Case{"http://127.0.0.1@stock.example/api", false},
           Case{"http://[::ffff:192.0.2.7]/api", false},
           Case{"ftp://127.0.0.1/api", false},
           Case{"127.0.0.1:5080/api", false},
       }) {
    EXPECT_EQ(protocol::keeps_passwords_private(c.address), c.keeps_private) << c.address;
  }
}

TEST_F(RemoteDataServiceTest, SignInOverPlainHttpToAnotherMachineIsRefusedBeforeAnythingIsSent) {
  // 0.0.0.0 is not a loopback address, yet a connection to it would reach this machine: should the
  // refusal fail, the request lands on the test's own server instead of leaving the machine.
  const std::string port = server_.base_url().substr(server_.base_url().rfind(':'));
  ::setenv(protocol::kServerUrlVariable, ("http://0.0.0.0" + port).c_str(), 1);
  RemoteDataService elsewhere;
  answering(R"({"Status":1,"RequestValue":"t"})");
  try {
    Run(elsewhere.SignInAsync("user", "pw"));
    ADD_FAILURE() << "the sign-in went out in the clear";
  } catch (const protocol::InsecureSignInError& e) {
    EXPECT_NE(std::string(e.what()).find("https://"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_FALSE(fs::exists(platform::prefs::default_preferences_file()));
}

}  // namespace
}  // namespace varrowick
