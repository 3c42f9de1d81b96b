#pragma once
// A stock server on a loopback port for the navigation tests: it signs in the users it knows (storing
// nothing of the password), answers the item list with no records, and can break or hold its sign-in
// answers. The process's data service talks to it: the first call points the service's address at it.

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/loopback_server.h"

namespace varrowick::testing {

class StockServer {
 public:
  // The one server of the test process; the first call starts it and sets VARROWICK_SERVER_URL, so it
  // must come before the first use of the process's data service.
  static StockServer& instance();

  // Forgets users, requests and settings.
  void reset();
  // A user the server signs in, and the request value its sign-in gives.
  void add_user(const std::string& name, const std::string& password, const std::string& request_value);
  // Sign-in answers that are no JSON (the sign-in fails with an error).
  void set_broken_sign_in(bool broken);
  // Holds every sign-in answer until released (for what happens while a sign-in runs).
  void hold_sign_ins();
  void release_sign_ins();
  // Waits until `count` sign-in requests arrived (also while held); false after a few seconds.
  bool wait_for_sign_ins(std::size_t count);
  // The bodies of the sign-in requests, in order.
  std::vector<std::string> sign_in_bodies() const;

  std::string base_url() const { return server_.base_url(); }

 private:
  struct User {
    std::string password;
    std::string request_value;
  };

  StockServer();
  Answer answer(const RecordedRequest& request);
  Answer sign_in_answer(const std::string& body) const;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, User> users_;
  bool broken_ = false;
  bool held_ = false;
  std::vector<std::string> sign_ins_;
  LoopbackServer server_;
};

}  // namespace varrowick::testing
