#include "platform/http/http_client.h"

#include <utility>

#include "platform/http/curl_transfer.h"
#include "platform/tasks/worker.h"

namespace platform::http {
namespace {

// What the worker hands back. A failure travels as a description and becomes an HttpError on the
// awaiting thread, so no exception object is shared between threads.
struct Outcome {
  std::optional<Response> response;
  HttpError::Kind kind = HttpError::Kind::Transfer;
  std::string error;
};

Outcome transfer(const detail::TransferOrder& order) {
  try {
    return Outcome{detail::perform_transfer(order), HttpError::Kind::Transfer, {}};
  } catch (const HttpError& e) {
    return Outcome{std::nullopt, e.kind(), e.what()};
  } catch (const std::exception& e) {
    return Outcome{std::nullopt, HttpError::Kind::Transfer, std::string("HTTP request failed: ") + e.what()};
  }
}

tasks::Task<Response> answer_of(tasks::Task<Outcome> transfer) {
  Outcome outcome = co_await std::move(transfer);
  if (!outcome.response) {
    throw HttpError(outcome.kind, outcome.error);
  }
  co_return std::move(*outcome.response);
}

// Not a coroutine itself: g++ 12 mishandles a coroutine parameter that is moved into a lambda.
tasks::Task<Response> send(detail::TransferOrder order) {
  return answer_of(tasks::run_on_worker([order = std::move(order)] { return transfer(order); }));
}

}  // namespace

void HttpClient::add_default_header(std::string name, std::string value) {
  default_headers_.push_back(Header{std::move(name), std::move(value)});
}

tasks::Task<Response> HttpClient::get_async(std::string url) const {
  return send(detail::TransferOrder{"GET", std::move(url), default_headers_, std::nullopt, timeout_,
                                    max_answer_size_});
}

tasks::Task<Response> HttpClient::post_async(std::string url, std::optional<Content> content) const {
  return send(detail::TransferOrder{"POST", std::move(url), default_headers_, std::move(content), timeout_,
                                    max_answer_size_});
}

}  // namespace platform::http
