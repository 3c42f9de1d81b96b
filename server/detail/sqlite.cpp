/*
 * Wraps SQLite's C calls so that handles free themselves and failures become StoreError. A
 * Database opens the connection and prepares Statements on it. A Statement is bound, stepped and
 * read row by row, then reset before it is bound again. A Transaction sends its BEGIN, COMMIT and
 * ROLLBACK through Database::execute, so it covers whatever else runs on that connection
 * meanwhile.
 */
#include "server/detail/sqlite.h"

#include <limits>

#include "server/store_error.h"

namespace varrowick::server::detail {
namespace {

// The message is the connection's latest one, so this must run before another call on the
// connection replaces it.
[[noreturn]] void fail(sqlite3* connection, std::string_view what) {
  throw StoreError(std::string(what) + ": " + sqlite3_errmsg(connection));
}

}  // namespace

Statement::Statement(sqlite3* connection, std::string_view sql) : connection_(connection) {
  sqlite3_stmt* statement = nullptr;
  // The length is tested before the cast because SQLite takes it as an int. Passing it also means
  // the text needs no terminating zero. Only the first statement in the text is compiled.
  if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
          SQLITE_OK) {
    // After a failed prepare the pointer is null, and finalizing null does nothing.
    sqlite3_finalize(statement);
    fail(connection, "cannot prepare a database statement");
  }
  statement_.reset(statement);
}

void Statement::check(int code) const {
  if (code != SQLITE_OK) {
    fail(connection_, "cannot bind a database value");
  }
}

Statement& Statement::reset() {
  sqlite3_reset(statement_.get());  // repeats the last step's failure, which was already reported
  // sqlite3_reset keeps the bound values. Without this line a parameter left unbound would reuse
  // the one from the previous run.
  sqlite3_clear_bindings(statement_.get());
  return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
  check(sqlite3_bind_int64(statement_.get(), index, value));
  return *this;
}

Statement& Statement::bind(int index, double value) {
  check(sqlite3_bind_double(statement_.get(), index, value));
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLite copies the text (SQLITE_TRANSIENT), so the caller's text may go away before the step.
  check(
      sqlite3_bind_text64(statement_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

Statement& Statement::bind(int index, const std::optional<std::string>& text) {
  if (!text) {
    check(sqlite3_bind_null(statement_.get(), index));
    return *this;
  }
  // The explicit view selects the text overload; a bare std::string would convert to the optional
  // one just as well.
  return bind(index, std::string_view(*text));
}

Statement& Statement::bind(int index, std::optional<std::int32_t> value) {
  if (!value) {
    check(sqlite3_bind_null(statement_.get(), index));
    return *this;
  }
  // Widened by hand, since a bare int32 fits the int64 and double overloads equally well.
  return bind(index, static_cast<std::int64_t>(*value));
}

Statement& Statement::bind(int index, std::optional<double> value) {
  if (!value) {
    check(sqlite3_bind_null(statement_.get(), index));
    return *this;
  }
  return bind(index, *value);
}

bool Statement::step() {
  switch (sqlite3_step(statement_.get())) {
    case SQLITE_ROW:
      return true;
    case SQLITE_DONE:
      return false;
    default:
      fail(connection_, "a database statement failed");
  }
}

void Statement::run() {
  // Any rows are skipped, so the statement still runs to its end.
  while (step()) {
  }
}

std::int64_t Statement::integer(int column) const {
  // SQL NULL reads as 0 here; optional_int32 tells the two apart.
  return sqlite3_column_int64(statement_.get(), column);
}

std::optional<std::int32_t> Statement::optional_int32(int column) const {
  if (sqlite3_column_type(statement_.get(), column) == SQLITE_NULL) {
    return std::nullopt;
  }
  return sqlite3_column_int(statement_.get(), column);
}

std::optional<double> Statement::optional_double(int column) const {
  if (sqlite3_column_type(statement_.get(), column) == SQLITE_NULL) {
    return std::nullopt;
  }
  return sqlite3_column_double(statement_.get(), column);
}

std::optional<std::string> Statement::optional_text(int column) const {
  // The text is fetched before its size, because fetching may convert the value and change its
  // byte count. It is copied since SQLite's pointer lasts only until the next step, reset or
  // conversion.
  const unsigned char* text = sqlite3_column_text(statement_.get(), column);
  if (text == nullptr) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column)));
}

std::string Statement::text(int column) const {
  return optional_text(column).value_or(std::string());
}

Database::Database(const std::filesystem::path& file) {
  sqlite3* connection = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &connection,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  // SQLite usually gives a handle even when opening fails. Owning it before the code is checked
  // lets fail read its message and still gets it closed.
  connection_.reset(connection);
  if (code != SQLITE_OK) {
    if (connection == nullptr) {
      throw StoreError("cannot open the database " + file.string() + ": out of memory");
    }
    fail(connection, "cannot open the database " + file.string());
  }
  sqlite3_extended_result_codes(connection, 1);
}

void Database::execute(std::string_view sql) {
  char* message = nullptr;
  // sqlite3_exec needs a zero-terminated string, which a view does not promise, hence the copy.
  if (sqlite3_exec(connection_.get(), std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message != nullptr ? message : "unknown failure";
    sqlite3_free(message);
    throw StoreError("a database statement failed: " + text);
  }
}

Transaction::Transaction(Database& database) : database_(database) {
  // IMMEDIATE takes the write lock now, not at the first write. If this throws, the destructor
  // does not run, so no rollback is tried.
  database_.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (open_) {
    try {
      database_.execute("ROLLBACK");
    } catch (const StoreError&) {
      // SQLite has already rolled back a transaction whose statement failed that way.
    }
  }
}

void Transaction::commit() {
  database_.execute("COMMIT");
  // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
  open_ = false;
}

}  // namespace varrowick::server::detail
