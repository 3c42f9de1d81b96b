#pragma once
// The stock server's data in one SQLite file: users, sessions, items and the submissions made to them.
// One connection, used by one caller at a time, so every read sees every earlier write whole.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/data/item_record.h"
#include "server/detail/sqlite.h"

namespace varrowick::server {

struct StockUser {
  std::int64_t id = 0;
  std::string user_name;
  std::string display_name;
  std::string role;
  std::string password_hash;  // as made by hash_password, never the password itself
};

// The items as one read saw them, and the store's revision at that read.
struct ItemsSnapshot {
  std::uint64_t revision = 0;
  ItemList items;
};

// What a submission changed, or the first record that named no stored item (nothing is then stored).
struct SubmitOutcome {
  std::int64_t submission_id = 0;
  std::optional<std::int32_t> unknown_item;
};

class StockStore {
 public:
  // Opens the file, creating it and its tables when missing; the folder must exist.
  explicit StockStore(const std::filesystem::path& file);

  std::optional<StockUser> find_user(std::string_view user_name);
  // Adds the user, or gives an existing one of that name the new names and password hash.
  void put_user(std::string_view user_name, std::string_view display_name, std::string_view role,
                std::string_view password_hash);

  void add_session(std::string_view token_digest, std::int64_t user_id);
  // The user who signed in with the token of this digest.
  std::optional<std::int64_t> session_user(std::string_view token_digest);

  bool has_items();
  // Records without an Id get the next free one.
  void add_items(const ItemList& items);
  // Every item, by Id.
  ItemsSnapshot items();
  // Grows with every change to the items.
  std::uint64_t revision() const { return revision_.load(); }

  // In one transaction: each record's quantities and time stamp onto its item (by Id), and the
  // submission with the submitted values and the time it arrived. Records must have an Id.
  SubmitOutcome submit(std::int64_t user_id, const ItemList& records);

 private:
  std::mutex mutex_;
  detail::Database database_;
  std::atomic<std::uint64_t> revision_ = 1;

  // The sessions seen so far, so that checking a request value does not wait for the database. Sessions
  // are never taken back, so an entry never goes stale.
  std::shared_mutex sessions_mutex_;
  std::unordered_map<std::string, std::int64_t> sessions_;
};

}  // namespace varrowick::server
