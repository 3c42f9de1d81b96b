/*
 * Keeps users, sessions, items and submissions in SQLite over one connection. Once constructed, a
 * method holds mutex_ while it uses the database, so no other thread's statements slip into an
 * open transaction. session_user first tries the sessions_ map under its own lock; where both
 * locks are needed, mutex_ is taken first. add_items and submit change items in a transaction and
 * raise revision_ after the commit, still under mutex_, so items() can pair its rows with the
 * right revision.
 */
#include "server/stock_store.h"

#include <stdexcept>

namespace varrowick::server {
namespace {

// Items mirror the record's members; a submission keeps what the client sent next to when it arrived.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY,
  user_name TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL,
  role TEXT NOT NULL,
  password_hash TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
  token_digest TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id),
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS items (
  id INTEGER PRIMARY KEY,
  reference_id INTEGER,
  title TEXT,
  aux_number INTEGER,
  details TEXT,
  quantity REAL,
  whole_quantity INTEGER,
  modified_at TEXT,
  aux_text TEXT,
  barcode TEXT
);
CREATE TABLE IF NOT EXISTS submissions (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id),
  received_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS submitted_items (
  submission_id INTEGER NOT NULL REFERENCES submissions(id),
  item_id INTEGER NOT NULL REFERENCES items(id),
  quantity REAL,
  whole_quantity INTEGER,
  modified_at TEXT
);
PRAGMA user_version = 1;
)sql";

// An SQL expression to be joined into the statement; bound as a parameter it would be stored as
// plain text. It gives UTC with milliseconds at a fixed width, so text order is time order.
constexpr std::string_view kNow = "strftime('%Y-%m-%dT%H:%M:%fZ', 'now')";

}  // namespace

StockStore::StockStore(const std::filesystem::path& file) : database_(file) {
  // These stay outside the transaction: SQLite cannot switch to WAL inside one and ignores a
  // change of foreign_keys there. The timeout comes first, so that the switch itself waits up to 5
  // seconds for a lock held elsewhere.
  database_.execute("PRAGMA busy_timeout = 5000; PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;");
  detail::Transaction transaction(database_);
  // Can be repeated on every start, but IF NOT EXISTS leaves an existing table as it is: a column
  // added to the schema does not reach older files.
  database_.execute(kSchema);
  transaction.commit();
}

std::optional<StockUser> StockStore::find_user(std::string_view user_name) {
  std::lock_guard lock(mutex_);
  auto query = database_.prepare(
      "SELECT id, user_name, display_name, role, password_hash FROM users WHERE user_name = ?");
  query.bind(1, user_name);
  if (!query.step()) {
    return std::nullopt;
  }
  return StockUser{query.integer(0), query.text(1), query.text(2), query.text(3), query.text(4)};
}

void StockStore::put_user(std::string_view user_name, std::string_view display_name, std::string_view role,
                          std::string_view password_hash) {
  std::lock_guard lock(mutex_);
  // The upsert keeps the row's id, so sessions and submissions that refer to the user stay
  // attached. Replacing the whole row would give the user a new id.
  database_
      .prepare(
          "INSERT INTO users (user_name, display_name, role, password_hash) VALUES (?, ?, ?, ?) "
          "ON CONFLICT (user_name) DO UPDATE SET display_name = excluded.display_name, role = excluded.role, "
          "password_hash = excluded.password_hash")
      .bind(1, user_name)
      .bind(2, display_name)
      .bind(3, role)
      .bind(4, password_hash)
      .run();
}

void StockStore::add_session(std::string_view token_digest, std::int64_t user_id) {
  std::lock_guard lock(mutex_);
  database_
      .prepare("INSERT INTO sessions (token_digest, user_id, created_at) VALUES (?, ?, " + std::string(kNow) +
               ")")
      .bind(1, token_digest)
      .bind(2, user_id)
      .run();
  // The map is filled only after the insert succeeded, so a failed insert leaves no session that
  // exists in memory alone.
  std::unique_lock sessions(sessions_mutex_);
  sessions_.emplace(token_digest, user_id);
}

std::optional<std::int64_t> StockStore::session_user(std::string_view token_digest) {
  std::string key(token_digest);
  {
    // This lock must end with its block: a shared_mutex cannot be upgraded, and taking it
    // exclusively below while still holding it shared would deadlock.
    std::shared_lock sessions(sessions_mutex_);
    if (auto found = sessions_.find(key); found != sessions_.end()) {
      return found->second;
    }
  }
  // Reached for sessions from before a restart, when the map starts empty, and for unknown
  // digests. The latter are not remembered, so each such request costs a query.
  std::lock_guard lock(mutex_);
  auto query = database_.prepare("SELECT user_id FROM sessions WHERE token_digest = ?");
  query.bind(1, token_digest);
  if (!query.step()) {
    return std::nullopt;
  }
  std::int64_t user_id = query.integer(0);
  std::unique_lock sessions(sessions_mutex_);
  // Two callers may both miss and arrive here in turn; emplace leaves the first entry in place.
  sessions_.emplace(std::move(key), user_id);
  return user_id;
}

bool StockStore::has_items() {
  std::lock_guard lock(mutex_);
  // EXISTS yields one row holding 0 or 1, so the value decides, not the presence of a row.
  auto query = database_.prepare("SELECT EXISTS (SELECT 1 FROM items)");
  return query.step() && query.integer(0) != 0;
}

void StockStore::add_items(const ItemList& items) {
  std::lock_guard lock(mutex_);
  detail::Transaction transaction(database_);
  auto insert = database_.prepare(
      "INSERT INTO items (id, reference_id, title, aux_number, details, quantity, whole_quantity, "
      "modified_at, aux_text, barcode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (const auto& item : items) {
    if (!item) {
      // Leaves without a commit, as a duplicate Id does when its insert fails, so none of the list
      // is stored and the revision stays as it was.
      throw std::invalid_argument("an item list with an empty entry");
    }
    // SQLite refuses new bindings on a statement that has been stepped until it is reset.
    insert.reset()
        .bind(1, item->Id)
        .bind(2, item->ReferenceId)
        .bind(3, item->Title)
        .bind(4, item->AuxNumber)
        .bind(5, item->Details)
        .bind(6, item->Quantity)
        .bind(7, item->WholeQuantity)
        .bind(8, item->ModifiedAt)
        .bind(9, item->AuxText)
        .bind(10, item->Barcode)
        .run();
  }
  transaction.commit();
  ++revision_;
}

ItemsSnapshot StockStore::items() {
  std::lock_guard lock(mutex_);
  // revision_ changes only under mutex_, so this number belongs to exactly the rows read below.
  ItemsSnapshot snapshot{revision_.load(), {}};
  // The column order fixes the indexes used below; reference_id is 0 and id is 1, unlike in the
  // table.
  auto query = database_.prepare(
      "SELECT reference_id, id, title, aux_number, details, quantity, whole_quantity, modified_at, aux_text, "
      "barcode FROM items ORDER BY id");
  while (query.step()) {
    auto item = std::make_shared<ItemRecord>();
    item->ReferenceId = query.optional_int32(0);
    item->Id = query.optional_int32(1);
    item->Title = query.optional_text(2);
    item->AuxNumber = query.optional_int32(3);
    item->Details = query.optional_text(4);
    item->Quantity = query.optional_double(5);
    item->WholeQuantity = query.optional_int32(6);
    item->ModifiedAt = query.optional_text(7);
    item->AuxText = query.optional_text(8);
    item->Barcode = query.optional_text(9);
    snapshot.items.push_back(std::move(item));
  }
  return snapshot;
}

SubmitOutcome StockStore::submit(std::int64_t user_id, const ItemList& records) {
  std::lock_guard lock(mutex_);
  detail::Transaction transaction(database_);
  database_.prepare("INSERT INTO submissions (user_id, received_at) VALUES (?, " + std::string(kNow) + ")")
      .bind(1, user_id)
      .run();
  // The id has to be read before the loop, whose inserts into submitted_items would change the
  // last insert id.
  SubmitOutcome outcome{database_.last_insert_id(), std::nullopt};
  auto change = database_.prepare(
      "UPDATE items SET quantity = ?, whole_quantity = ?, modified_at = ? WHERE id = ? RETURNING id");
  auto keep = database_.prepare(
      "INSERT INTO submitted_items (submission_id, item_id, quantity, whole_quantity, modified_at) "
      "VALUES (?, ?, ?, ?, ?)");
  for (const auto& record : records) {
    if (!record || !record->Id) {
      throw std::invalid_argument("a submitted record without an Id");
    }
    // A member missing from the record is written as NULL over the item's old value. If an Id
    // occurs twice, both records are kept and the item ends with the later one's values.
    change.reset().bind(1, record->Quantity).bind(2, record->WholeQuantity).bind(3, record->ModifiedAt);
    // RETURNING makes the update yield a row exactly when an item has this Id, so no row means an
    // unknown item. If the third record fails, the first two updates and the submission row are
    // undone as well, hence the submission id 0.
    if (!change.bind(4, record->Id).step()) {
      return SubmitOutcome{0, record->Id};  // the transaction rolls back as it ends
    }
    // Brings the update to its end after its row was read; SQLite refuses to commit while a
    // writing statement is still in progress.
    change.run();
    keep.reset()
        .bind(1, outcome.submission_id)
        .bind(2, record->Id)
        .bind(3, record->Quantity)
        .bind(4, record->WholeQuantity)
        .bind(5, record->ModifiedAt)
        .run();
  }
  transaction.commit();
  // Makes StockService rebuild its cached list on the next request. The early return above skips
  // it, since nothing changed.
  ++revision_;
  return outcome;
}

}  // namespace varrowick::server
