#pragma once
// Real servers on free loopback ports, for tests: an HTTP server that records each request and answers
// through a handler, a listener that accepts connections but never answers, and a port nobody listens on.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace varrowick::testing {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string body;
  std::multimap<std::string, std::string> headers;  // names in lower case

  bool has_header(const std::string& name) const;
  std::string header(const std::string& name) const;  // empty when missing
};

struct Answer {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  bool chunked = false;  // sent in pieces without announcing its length
};

class LoopbackServer {
 public:
  using Handler = std::function<Answer(const RecordedRequest&)>;

  // Answers every request (any path, GET or POST) through `handler`; by default 200 with an empty body.
  explicit LoopbackServer(const Handler& handler = {});
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // http://127.0.0.1:<port>
  std::string base_url() const;
  std::vector<RecordedRequest> requests() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Accepts connections into its backlog and never reads or answers.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  std::string base_url() const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

// http://127.0.0.1:<port> of a loopback port that was free a moment ago and has no listener.
std::string refusing_base_url();

}  // namespace varrowick::testing
