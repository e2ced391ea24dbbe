/*
 * Wraps one SQLite connection and its three prepared writes. Open must succeed before the writes
 * or ReadAll are used; a failure part-way through it closes everything again. Insert, Remove and
 * SaveNext each run one statement and start no transaction, so a caller groups them with BEGIN and
 * COMMIT through Exec.
 */
#pragma once
// The message journal's SQLite file (MessageJournal), used under its own lock by the batch jobs and
// the sending workers (deletes). Statements are prepared once.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace orvex {

inline constexpr const char* kJournalSchema =
    "CREATE TABLE IF NOT EXISTS journal(id INTEGER PRIMARY KEY, wrapper TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";

class JournalDb {
 public:
  ~JournalDb() { Close(); }

  bool Open(const std::filesystem::path& file, std::string& why) {
    // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, so calls on it must
    // not overlap.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      return Fail(why);
    }
    sqlite3_busy_timeout(db_, 1000);
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") || !Exec(kJournalSchema))
      return Fail(why);
    // The upsert never lowers the counter: with 50 stored, saving 40 keeps 50.
    if (!Prepare(insert_, "INSERT OR REPLACE INTO journal(id, wrapper) VALUES(?1, ?2)") ||
        !Prepare(remove_, "DELETE FROM journal WHERE id = ?1") ||
        !Prepare(next_, "INSERT INTO meta(key, value) VALUES('next', ?1) "
                        "ON CONFLICT(key) DO UPDATE SET value = max(value, excluded.value)")) {
      return Fail(why);
    }
    return true;
  }

  // Statements go first, since sqlite3_close refuses a connection that still has one. Null handles
  // have no effect, so this also works twice or after a partial Open.
  void Close() {
    for (sqlite3_stmt** s : {&insert_, &remove_, &next_}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  // The rows in identity order and the next identity the file records.
  bool ReadAll(std::vector<std::pair<std::int64_t, std::string>>& rows, std::int64_t& next) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT id, wrapper FROM journal ORDER BY id", -1, &s, nullptr) != SQLITE_OK)
      return false;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      rows.emplace_back(sqlite3_column_int64(s, 0), text ? text : "");
    }
    sqlite3_finalize(s);
    // An end other than SQLITE_DONE is a read error; rows appended before it stay in the vector.
    if (rc != SQLITE_DONE) return false;
    next = 0;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM meta WHERE key = 'next'", -1, &s, nullptr) != SQLITE_OK)
      return false;
    if (sqlite3_step(s) == SQLITE_ROW) next = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return true;
  }

  bool Insert(std::int64_t id, const std::string& text) {
    sqlite3_bind_int64(insert_, 1, id);
    // SQLITE_STATIC binds the caller's buffer without a copy; Step runs and unbinds it before this
    // returns.
    sqlite3_bind_text(insert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return Step(insert_);
  }
  bool Remove(std::int64_t id) {
    sqlite3_bind_int64(remove_, 1, id);
    return Step(remove_);
  }
  bool SaveNext(std::int64_t next) {
    sqlite3_bind_int64(next_, 1, next);
    return Step(next_);
  }

  std::string Error() const { return db_ ? sqlite3_errmsg(db_) : "not open"; }

 private:
  bool Prepare(sqlite3_stmt*& s, const char* sql) { return sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK; }
  static bool Step(sqlite3_stmt* s) {
    // The result is kept before the reset, which readies the statement for its next use. Deleting
    // an id without a row also ends in SQLITE_DONE.
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
  }
  bool Fail(std::string& why) {
    // The message is read first because Close drops the handle it comes from.
    why = Error();
    Close();
    return false;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* next_ = nullptr;
};

}  // namespace orvex
