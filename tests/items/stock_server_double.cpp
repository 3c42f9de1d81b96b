/*
 * Answers the item list and submissions from settings that tests change while the server runs.
 * Requests arrive in answer(), which records each one, wakes waiting tests, waits out a hold and
 * then builds the reply. One mutex guards the settings and the recorded requests, and one
 * condition variable signals both new requests and released holds.
 */
#include "tests/items/stock_server_double.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "core/data/item_list_answers.h"
#include "core/data/record_json.h"
#include "core/data/server_protocol.h"

namespace varrowick::testing {

namespace protocol = server_protocol;

std::string list_path() {
  return std::string(protocol::kItemBaseSuffix) + protocol::kFetchPath;
}

std::string submit_path() {
  return std::string(protocol::kItemBaseSuffix) + protocol::kSubmitPath;
}

namespace {

std::string accepted_answer() {
  SmallRecord1 answer;
  answer.Result = protocol::kSubmitAcceptedResult;
  return to_json_text(answer);
}

}  // namespace

StockServerDouble& StockServerDouble::instance() {
  static StockServerDouble server;
  return server;
}

// server_ is the last member, so the mutex and settings its callback uses exist before it starts.
// The service address can only be set once the server has its URL.
StockServerDouble::StockServerDouble()
    : submit_answer_(accepted_answer()),
      server_([this](const RecordedRequest& request) { return answer(request); }) {
  ::setenv(protocol::kServerUrlVariable, server_.base_url().c_str(), 1);
}

void StockServerDouble::reset() {
  std::lock_guard lock(mutex_);
  items_.clear();
  list_fails_ = false;
  submit_answer_ = accepted_answer();
  held_ = false;
  seen_.clear();
  // Wakes answers still held, since the hold has just been lifted.
  changed_.notify_all();
}

void StockServerDouble::set_items(ItemList items) {
  std::lock_guard lock(mutex_);
  items_ = std::move(items);
}

void StockServerDouble::set_list_fails(bool fails) {
  std::lock_guard lock(mutex_);
  list_fails_ = fails;
}

void StockServerDouble::set_submit_answer(std::string body) {
  std::lock_guard lock(mutex_);
  submit_answer_ = std::move(body);
}

void StockServerDouble::hold_answers() {
  std::lock_guard lock(mutex_);
  held_ = true;
}

void StockServerDouble::release_answers() {
  std::lock_guard lock(mutex_);
  held_ = false;
  changed_.notify_all();
}

bool StockServerDouble::wait_for_requests(const std::string& path, std::size_t wanted) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return count(path) >= wanted; });
}

// The caller must hold mutex_; locking it again here would deadlock, as it is not recursive.
std::size_t StockServerDouble::count(const std::string& path) const {
  return static_cast<std::size_t>(std::count_if(
      seen_.begin(), seen_.end(), [&](const RecordedRequest& request) { return request.path == path; }));
}

std::size_t StockServerDouble::list_requests() const {
  std::lock_guard lock(mutex_);
  return count(list_path());
}

std::vector<ItemList> StockServerDouble::submissions() const {
  std::lock_guard lock(mutex_);
  std::vector<ItemList> out;
  for (const auto& request : seen_) {
    if (request.path == submit_path()) {
      auto body = from_json_text<SubmitItemsBody>(request.body);
      // A body that yields no items still adds an empty list, so the result has one entry per
      // submit request.
      out.push_back(body && body->Items ? *body->Items : ItemList{});
    }
  }
  return out;
}

Answer StockServerDouble::answer(const RecordedRequest& request) {
  std::unique_lock lock(mutex_);
  seen_.push_back(request);
  changed_.notify_all();
  // Waiting releases the mutex, so tests can change settings meanwhile, and the reply uses the
  // values found afterwards. After ten seconds the answer goes out even if still held.
  changed_.wait_for(lock, std::chrono::seconds(10), [&] { return !held_; });
  if (request.path == submit_path()) {
    return Answer{200, submit_answer_};
  }
  if (list_fails_) {
    return Answer{502, "<html>Bad gateway</html>", "text/html"};
  }
  SmallRecord1 list;
  list.Items = std::make_shared<ItemList>(items_);
  list.Result = 1;
  return Answer{200, to_json_text(list)};
}

}  // namespace varrowick::testing
