#pragma once
// The values that travel through the HTTP client: headers, a request body, an answer, a failure.

#include <stdexcept>
#include <string>

namespace platform::http {

struct Header {
  std::string name;
  std::string value;
};

// A request body: text sent as UTF-8 under `media_type`.
struct Content {
  std::string text;
  std::string media_type;
};

// An answer as it arrived; its status is not judged here.
struct Response {
  long status = 0;
  std::string body;
};

// A request that produced no answer: no connection, a time-out, a broken transfer.
class HttpError : public std::runtime_error {
 public:
  enum class Kind { Connection, Timeout, Transfer };
  HttpError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const noexcept { return kind_; }

 private:
  Kind kind_;
};

}  // namespace platform::http
