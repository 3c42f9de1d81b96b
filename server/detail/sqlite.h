#pragma once
// Owners of an SQLite connection, its prepared statements and a write transaction. Every failure throws
// StoreError with SQLite's own message.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace varrowick::server::detail {

class Statement {
 public:
  Statement(sqlite3* connection, std::string_view sql);

  // Ready to run again, with no values bound.
  Statement& reset();

  // Parameters are numbered from 1; an absent value binds SQL NULL.
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, const std::optional<std::string>& text);
  Statement& bind(int index, std::optional<std::int32_t> value);
  Statement& bind(int index, std::optional<double> value);

  // True while a row is ready to read; false once the statement has run to its end.
  bool step();
  // Runs a statement that gives no rows.
  void run();

  // Columns are numbered from 0.
  std::int64_t integer(int column) const;
  std::optional<std::int32_t> optional_int32(int column) const;
  std::optional<double> optional_double(int column) const;
  std::optional<std::string> optional_text(int column) const;
  std::string text(int column) const;

 private:
  struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };

  void check(int code) const;

  sqlite3* connection_;
  std::unique_ptr<sqlite3_stmt, Finalize> statement_;
};

class Database {
 public:
  // Opens the file, creating it (but not its folder) when missing.
  explicit Database(const std::filesystem::path& file);

  // Runs one or more statements that give no rows.
  void execute(std::string_view sql);
  Statement prepare(std::string_view sql) { return Statement(connection_.get(), sql); }
  std::int64_t last_insert_id() const { return sqlite3_last_insert_rowid(connection_.get()); }

 private:
  struct Close {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
  };

  std::unique_ptr<sqlite3, Close> connection_;
};

// A write transaction, taken at once; rolled back when it ends without commit().
class Transaction {
 public:
  explicit Transaction(Database& database);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();

 private:
  Database& database_;
  bool open_ = true;
};

}  // namespace varrowick::server::detail
