/*
 * Gives tests two ways to look at the server: requests over HTTP and queries on its SQLite file.
 * post and request share send, which turns a failed exchange into a default answer, and sign_in
 * builds on post to get the token that later requests carry. query_rows opens its own read-only
 * connection, so it cannot change the data it checks.
 */
#include "tests/server/support/stock_server_client.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/data/record_json.h"
#include "core/data/server_protocol.h"

namespace varrowick::testing {

namespace protocol = server_protocol;

// The path depends only on the process and the running test, so a second folder object in the same
// test would empty the first one's folder.
TemporaryFolder::TemporaryFolder()
    : path_(std::filesystem::temp_directory_path() /
            ("varrowick-server-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
  std::filesystem::remove_all(path_);
}

namespace {

HttpAnswer send(const std::string& url, const std::string& method, const std::string& path,
                const std::string* body) {
  httplib::Client client(url);
  client.set_read_timeout(std::chrono::seconds(30));
  httplib::Request request;
  request.method = method;
  request.path = path;
  // A null body means none at all, and then no content type is sent either; an empty text is still
  // a body.
  if (body != nullptr) {
    request.body = *body;
    request.set_header("Content-Type", "application/json; charset=utf-8");
  }
  auto answer = client.send(request);
  // Without an answer the result is false, and callers get a default HttpAnswer to compare instead
  // of an exception.
  return answer ? HttpAnswer{answer->status, answer->body} : HttpAnswer{};
}

}  // namespace

HttpAnswer post(const std::string& url, const std::string& path, const std::string& body) {
  return send(url, "POST", path, &body);
}

HttpAnswer request(const std::string& url, const std::string& method, const std::string& path) {
  return send(url, method, path, nullptr);
}

std::string sign_in(const std::string& url, const std::string& user_name, const std::string& password) {
  nlohmann::json body{{protocol::kPasswordParameter, password}, {protocol::kUserNameParameter, user_name}};
  auto answer = post(url, std::string(protocol::kSignInBaseSuffix) + protocol::kSignInPath, body.dump());
  auto response = from_json_text<SignInResponse>(answer.body);
  // A refusal, an unreadable answer and a status other than 1 all end as an empty text, so callers
  // need one check.
  if (answer.status != 200 || !response || response->Status != 1) {
    return "";
  }
  return response->RequestValue.value_or("");
}

std::vector<std::vector<std::string>> query_rows(const std::filesystem::path& database,
                                                 const std::string& sql) {
  sqlite3* connection = nullptr;
  if (sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite can hand out a connection even when opening fails, so it is closed on this path too.
    sqlite3_close(connection);
    throw std::runtime_error("cannot open " + database.string());
  }
  std::vector<std::vector<std::string>> rows;
  char* message = nullptr;
  auto collect = [](void* target, int count, char** values, char**) {
    auto& all = *static_cast<std::vector<std::vector<std::string>>*>(target);
    auto& row = all.emplace_back();
    for (int i = 0; i < count; ++i) {
      // A database null becomes the text "NULL", which looks the same as a stored text of that
      // spelling.
      row.emplace_back(values[i] != nullptr ? values[i] : "NULL");
    }
    // Any other value would make sqlite3_exec stop after this row and report an error.
    return 0;
  };
  // The server may hold a lock at this moment; the query retries for up to 5 s before it fails.
  sqlite3_busy_timeout(connection, 5000);
  int code = sqlite3_exec(connection, sql.c_str(), collect, &rows, &message);
  // Copied before the message is freed, and the connection is closed before the throw, so a failed
  // query leaks neither.
  std::string failure = message != nullptr ? message : "";
  sqlite3_free(message);
  sqlite3_close(connection);
  if (code != SQLITE_OK) {
    throw std::runtime_error("query failed: " + failure);
  }
  return rows;
}

}  // namespace varrowick::testing
