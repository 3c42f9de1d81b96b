#pragma once
// What the stock server tests share: a temporary folder, plain HTTP requests to the server, signing in,
// and reading the server's database as it is on disk.

#include <filesystem>
#include <string>
#include <vector>

namespace varrowick::testing {

// A fresh folder named after the running test, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct HttpAnswer {
  int status = 0;  // 0 when no answer came
  std::string body;
};

// POST `body` as JSON to url + path on a connection of its own.
HttpAnswer post(const std::string& url, const std::string& path, const std::string& body);
// Any other method, without body.
HttpAnswer request(const std::string& url, const std::string& method, const std::string& path);

// The request value of a successful sign-in; empty when the server refused it.
std::string sign_in(const std::string& url, const std::string& user_name, const std::string& password);

// Every row the query gives, each column as text ("NULL" for none).
std::vector<std::vector<std::string>> query_rows(const std::filesystem::path& database,
                                                 const std::string& sql);

// The demo user of a fresh server and its default password.
inline const std::string kDemoUser = "demo";
inline const std::string kDemoPassword = "varrowick-demo";

}  // namespace varrowick::testing
