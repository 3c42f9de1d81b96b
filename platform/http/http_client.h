#pragma once
// An HTTP client for one request: default headers and a time-out, then one awaitable send. The transfer
// runs on a worker thread with a connection of its own that is closed when the send ends, whatever the
// outcome; a coroutine awaiting on the main thread resumes there.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/http_types.h"
#include "platform/tasks/task.h"

namespace platform::http {

// A silent server fails the request after this long rather than holding its caller for ever.
inline constexpr std::chrono::milliseconds kDefaultTimeout = std::chrono::seconds(100);
// An answer whose body would outgrow this fails the request instead of filling the memory. Well above the
// largest answer the stock server gives (a list of 100 000 items is about 23 MB).
inline constexpr std::size_t kDefaultMaxAnswerSize = std::size_t{128} << 20;

class HttpClient {
 public:
  // Sent with every request of this client, in the order added.
  void add_default_header(std::string name, std::string value);
  // The limit for a whole request, from connecting to the last byte of the answer.
  void set_timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  // The largest answer body taken, in bytes; a larger one fails the request with HttpError.
  void set_max_answer_size(std::size_t bytes) { max_answer_size_ = bytes; }

  // The answer of any status; fails with HttpError when no answer arrives.
  tasks::Task<Response> get_async(std::string url) const;
  // Without content the request carries an empty body.
  tasks::Task<Response> post_async(std::string url, std::optional<Content> content) const;

 private:
  std::vector<Header> default_headers_;
  std::chrono::milliseconds timeout_ = kDefaultTimeout;
  std::size_t max_answer_size_ = kDefaultMaxAnswerSize;
};

}  // namespace platform::http
