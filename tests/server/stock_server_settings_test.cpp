// The program's settings: its command line, the demo user's password, where the database goes by default,
// and what the database keeps of passwords and sign-ins.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/server/support/server_process.h"
#include "tests/server/support/stock_server_client.h"

namespace varrowick {
namespace {

using testing::run_program;
using testing::ServerProcess;

TEST(StockServerSettingsTest, CommandLineFaultsAndNonLoopbackAddressesAreRefused) {
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    std::string output_part;
  };
  testing::TemporaryFolder folder;
  const std::string database = (folder.path() / "refused.db").string();
  // Help ends with status 0, each fault with 2. Both spellings, "--host value" and "--host=value",
  // are tried; 65536 is one past the highest port, and "80x" starts like a number but is not one.
  const Case cases[] = {
      {{"--help"}, 0, "--demo-password"},
      {{"--host", "0.0.0.0", "--db", database}, 2, "loopback only"},
      {{"--host=203.0.113.5", "--db", database}, 2, "loopback only"},
      {{"--host", "example.com", "--db", database}, 2, "loopback only"},
      {{"--port", "65536", "--db", database}, 2, "0 to 65535"},
      {{"--port", "80x"}, 2, "0 to 65535"},
      {{"--db"}, 2, "--db needs a value"},
      {{"--verbose"}, 2, "unknown option"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    // Some cases name no database. The data folder points into the test's own folder, so a
    // database made by mistake would appear where the last check looks.
    auto run = run_program(c.arguments, {"XDG_DATA_HOME=" + folder.path().string()});
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_NE(run.output.find(c.output_part), std::string::npos) << run.output;
  }
  EXPECT_FALSE(std::filesystem::exists(database)) << "a refused start makes no database";
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "varrowick")) << "a refused start makes no database";
}

// Stopping right after the ready line is a matter of timing, hence several rounds. Status 0 means
// the program ended by itself on the signal; a program killed by it would give -1. Later rounds
// open the database the first one made.
TEST(StockServerSettingsTest, StopsOnSigtermEvenRightAfterItIsReady) {
  testing::TemporaryFolder folder;
  for (int round = 0; round < 5; ++round) {
    ServerProcess server({"--db", (folder.path() / "stock.db").string()});
    EXPECT_EQ(server.stop(), 0) << "round " << round;
  }
}

TEST(StockServerSettingsTest, DatabaseGoesToTheXdgDataFolderUnlessNamed) {
  testing::TemporaryFolder folder;
  { ServerProcess server({}, {"XDG_DATA_HOME=" + folder.path().string()}); }
  // The braces above end the server's life, so it has stopped before the file is looked for.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "varrowick" / "stock.db"));
  { ServerProcess server({}, {"XDG_DATA_HOME=", "HOME=" + folder.path().string()}); }
  // An empty XDG_DATA_HOME counts as unset, and the folder is then derived from HOME.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / ".local" / "share" / "varrowick" / "stock.db"));
}

TEST(StockServerSettingsTest, DemoPasswordIsASettingAndNeitherItNorATokenIsStoredInTheClear) {
  testing::TemporaryFolder folder;
  auto database = folder.path() / "stock.db";
  const std::string from_variable = "password-from-the-environment";
  const std::string from_option = "password-on-the-command-line";
  std::string token;
  {
    ServerProcess server({"--db", database.string()}, {"VARROWICK_DEMO_PASSWORD=" + from_variable});
    // Once the variable sets a password, the built-in one must no longer work; sign_in gives an
    // empty text for a refusal.
    EXPECT_EQ(testing::sign_in(server.url(), testing::kDemoUser, testing::kDemoPassword), "");
    token = testing::sign_in(server.url(), testing::kDemoUser, from_variable);
    EXPECT_FALSE(token.empty());
  }
  {
    // The option wins over the variable, and a new setting replaces the stored password.
    ServerProcess server({"--db", database.string(), "--demo-password", from_option},
                         {"VARROWICK_DEMO_PASSWORD=" + from_variable});
    // The first run stored this password, so its refusal shows that the option replaced it.
    EXPECT_EQ(testing::sign_in(server.url(), testing::kDemoUser, from_variable), "");
    EXPECT_FALSE(testing::sign_in(server.url(), testing::kDemoUser, from_option).empty());
  }

  auto hashes = testing::query_rows(database, "SELECT password_hash FROM users");
  // A single row shows that the second start changed the user's hash and did not add another user.
  ASSERT_EQ(hashes.size(), 1u);
  EXPECT_TRUE(hashes[0][0].starts_with("$argon2id$")) << hashes[0][0];
  std::ostringstream bytes;
  // Both servers have ended, and the folder holds just what they wrote, so every file in it is
  // searched.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();  // the database and its write-ahead log
  }
  for (const auto& secret : {from_variable, from_option, token}) {
    // Searching for an empty text succeeds at position 0, so an empty token would fail here too.
    EXPECT_EQ(bytes.str().find(secret), std::string::npos) << secret;
  }
  // Masks out the bits for other users: none of read, write or execute may be set.
  EXPECT_EQ(std::filesystem::status(database).permissions() & std::filesystem::perms::others_all,
            std::filesystem::perms::none);
}

}  // namespace
}  // namespace varrowick
