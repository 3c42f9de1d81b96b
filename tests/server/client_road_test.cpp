// The application's own data road, RemoteDataService over ApiClient, against the real stock server.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/data/remote_data_service.h"
#include "core/data/server_protocol.h"
#include "platform/tasks/main_loop.h"
#include "tests/server/support/server_process.h"
#include "tests/server/support/stock_server_client.h"
#include "tests/support/temporary_xdg_folders.h"

namespace varrowick {
namespace {

namespace protocol = server_protocol;

TEST(StockServerClientRoadTest, TheApplicationSignsInFetchesAndSubmits) {
  testing::TemporaryFolder folder;
  testing::TemporaryConfigFolder config;
  // Declared after the folder, so the server is stopped before its database is removed. Its port
  // is known only now, which is why the variable is set from its url, ahead of the service.
  testing::ServerProcess server({"--db", (folder.path() / "stock.db").string()});
  ::setenv(protocol::kServerUrlVariable, server.url().c_str(), 1);
  platform::tasks::MainLoop loop;
  RemoteDataService service;

  // The result is dereferenced, so a fetch without sign-in must give an empty list and not a null
  // one.
  EXPECT_TRUE(loop.run_until_complete(service.FetchItemsAsync())->empty()) << "nothing before sign-in";
  EXPECT_FALSE(loop.run_until_complete(service.SignInAsync(testing::kDemoUser, "wrong")));
  EXPECT_EQ(loop.run_until_complete(service.SignInAsync(testing::kDemoUser, testing::kDemoPassword)),
            protocol::kSignInSuccessText);

  auto items = loop.run_until_complete(service.FetchItemsAsync());
  ASSERT_FALSE(items->empty());
  auto counted = items->front();
  // Adding one makes the value differ from the stored one, so reading it back proves that the
  // submission took effect.
  counted->Quantity = *counted->Quantity + 1;
  counted->ModifiedAt = "2024-06-01 08:00:00";
  EXPECT_EQ(loop.run_until_complete(service.SubmitItemsAsync({counted})), protocol::kSubmitSuccessText);

  // Comparing the front items relies on the server listing items in the same order both times.
  auto again = loop.run_until_complete(service.FetchItemsAsync());
  EXPECT_EQ(again->front()->Quantity, counted->Quantity);
  EXPECT_EQ(again->front()->ModifiedAt, counted->ModifiedAt);
  ::unsetenv(protocol::kServerUrlVariable);
}

}  // namespace
}  // namespace varrowick
