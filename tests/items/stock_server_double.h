#pragma once
// A stock server on a loopback port for the item pages' tests: it answers the item list with the records
// it is given and each submission with the result it is given, and can fail or hold its answers. The
// process's data service talks to it: the first use points the service's address at it.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/data/item_record.h"
#include "tests/support/loopback_server.h"

namespace varrowick::testing {

class StockServerDouble {
 public:
  // The one server of the test process; the first call starts it and sets VARROWICK_SERVER_URL, so it
  // must come before the first use of the process's data service.
  static StockServerDouble& instance();

  // Forgets requests and settings: an empty item list, submissions accepted, answers not held.
  void reset();

  // Records the list answers with (written afresh for every answer).
  void set_items(ItemList items);
  // List answers that are no JSON (the load fails).
  void set_list_fails(bool fails);
  // The body of every submit answer; by default the accepted result.
  void set_submit_answer(std::string body);
  // Holds every answer until released (for what happens while a request runs).
  void hold_answers();
  void release_answers();
  // Waits until `count` requests to `path` arrived (also while held); false after a minute.
  bool wait_for_requests(const std::string& path, std::size_t count);

  std::size_t list_requests() const;
  // The records of each submission, in order.
  std::vector<ItemList> submissions() const;

 private:
  StockServerDouble();
  Answer answer(const RecordedRequest& request);
  std::size_t count(const std::string& path) const;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  ItemList items_;
  bool list_fails_ = false;
  std::string submit_answer_;
  bool held_ = false;
  std::vector<RecordedRequest> seen_;
  LoopbackServer server_;
};

// The paths the double answers.
std::string list_path();
std::string submit_path();

}  // namespace varrowick::testing
