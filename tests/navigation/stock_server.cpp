/*
 * Answers the navigation tests' requests from a few fields that the tests set. The server calls
 * answer, which records the body of a sign-in, waits while answers are held and then lets
 * sign_in_answer choose the reply. One mutex guards the state shared with the tests, and one
 * condition variable tells of new requests and of releases.
 */
#include "tests/navigation/stock_server.h"

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "core/data/server_protocol.h"

namespace varrowick::testing {

namespace protocol = server_protocol;

namespace {

std::string sign_in_path() {
  return std::string(protocol::kSignInBaseSuffix) + protocol::kSignInPath;
}

}  // namespace

StockServer& StockServer::instance() {
  static StockServer server;
  return server;
}

// server_ is the last member, so the mutex and the state its handler uses are built before it can
// be called.
StockServer::StockServer() : server_([this](const RecordedRequest& request) { return answer(request); }) {
  ::setenv(protocol::kServerUrlVariable, server_.base_url().c_str(), 1);
}

void StockServer::reset() {
  std::lock_guard lock(mutex_);
  users_.clear();
  broken_ = false;
  held_ = false;
  sign_ins_.clear();
  changed_.notify_all();
}

void StockServer::add_user(const std::string& name, const std::string& password,
                           const std::string& request_value) {
  std::lock_guard lock(mutex_);
  users_[name] = User{password, request_value};
}

void StockServer::set_broken_sign_in(bool broken) {
  std::lock_guard lock(mutex_);
  broken_ = broken;
}

void StockServer::hold_sign_ins() {
  std::lock_guard lock(mutex_);
  held_ = true;
}

void StockServer::release_sign_ins() {
  std::lock_guard lock(mutex_);
  held_ = false;
  changed_.notify_all();
}

// The count runs from the last reset, so waiting for a second attempt takes 2, not 1.
bool StockServer::wait_for_sign_ins(std::size_t count) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return sign_ins_.size() >= count; });
}

std::vector<std::string> StockServer::sign_in_bodies() const {
  std::lock_guard lock(mutex_);
  return sign_ins_;
}

Answer StockServer::answer(const RecordedRequest& request) {
  std::unique_lock lock(mutex_);
  if (request.path != sign_in_path()) {
    return Answer{200, R"({"Items":[],"Result":1})"};
  }
  sign_ins_.push_back(request.body);
  changed_.notify_all();
  // The wait lets go of the mutex, so a test can still release and further requests can be
  // recorded. After ten seconds the answer goes out even if still held.
  changed_.wait_for(lock, std::chrono::seconds(10), [&] { return !held_; });
  return sign_in_answer(request.body);
}

Answer StockServer::sign_in_answer(const std::string& body) const {
  // answer still holds mutex_ here, so this must not lock it again.
  if (broken_) {
    return Answer{502, "<html>Bad gateway</html>", "text/html"};
  }
  // Parsing without exceptions turns malformed text into a value that is no object; text then
  // gives an empty string, as for a null or absent member.
  auto request = nlohmann::json::parse(body, nullptr, false);
  auto text = [&](const char* member) {
    return request.is_object() && request.contains(member) && request[member].is_string()
               ? request[member].get<std::string>()
               : std::string();
  };
  auto user = users_.find(text(protocol::kUserNameParameter));
  if (user == users_.end() || user->second.password != text(protocol::kPasswordParameter)) {
    return Answer{200, R"({"Status":0,"Message":"refused"})"};
  }
  nlohmann::json accepted = {{"AccountId", "account-" + user->first},
                             {"RequestValue", user->second.request_value},
                             {"Status", 1},
                             {"ResultValue", "welcome " + user->first}};
  return Answer{200, accepted.dump()};
}

}  // namespace varrowick::testing
