#include "engine/settings/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Schema version 1. The key is the primary key, so a key holds exactly one typed value.
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE settings("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL,"  // 0 integer, 1 string
    "  int_value INTEGER,"
    "  text_value TEXT"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
constexpr int kKindInt = 0;
constexpr int kKindString = 1;

// A key plus its value may hold at most this many bytes: far below SQLite's 10^9 limit, so one
// oversized write can never make every later commit fail.
constexpr size_t kMaxEntryBytes = 100'000'000;

struct Finalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, Finalize>;

std::string describe(sqlite3* db, int rc) {
  return std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (code " + std::to_string(rc) + ")";
}

// First column of the first row of a one-row statement such as a pragma.
bool queryText(sqlite3* db, const char* sql, std::string& out, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Stmt s(raw);
  if (rc != SQLITE_OK) return false;
  rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) return false;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
  out = text ? text : "";
  rc = SQLITE_OK;
  return true;
}

void bindText(sqlite3_stmt* s, int index, const std::string& text) {
  // SQLITE_STATIC: the text outlives the step; bindings are cleared right after it.
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string asideStamp() {
  const std::tm tm = WallClock::localNow();
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

fs::path withSuffix(const fs::path& p, const std::string& suffix) {
  fs::path r = p;
  r += suffix;
  return r;
}

// Renames the damaged file and the journal files SQLite keeps beside it; a stale -wal left behind
// would be replayed into the fresh database. Returns the new name, or empty when renaming failed.
fs::path moveAside(const fs::path& file) {
  const std::string base = ".corrupt-" + asideStamp();
  fs::path aside = withSuffix(file, base);
  std::error_code ec;
  for (int n = 1; fs::exists(aside, ec) && n < 1000; ++n) aside = withSuffix(file, base + "-" + std::to_string(n));
  fs::rename(file, aside, ec);
  if (ec) {
    Log::error("SettingsStore: cannot move " + file.string() + " to " + aside.string() + ": " + ec.message());
    return {};
  }
  for (const char* sibling : {"-wal", "-shm", "-journal"}) {
    const fs::path from = withSuffix(file, sibling);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, withSuffix(aside, sibling), ec);
    if (ec && !fs::remove(from, ec))
      Log::error("SettingsStore: cannot move or remove " + from.string() + ": " + ec.message());
  }
  return aside;
}

// "file:" URI of `file` opened as immutable: no locks, no journal files, nothing written.
std::string immutableUri(const fs::path& file) {
  std::string uri = "file:";
  std::error_code ec;
  const fs::path full = fs::absolute(file, ec);
  for (const char c : (ec ? file : full).string()) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      uri += buf;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

struct SettingsStore::Statements {
  Stmt begin, commit, rollback, upsert, remove, clear;
};

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() {
  commitFrame();
  closeDatabase();
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory() { return std::unique_ptr<SettingsStore>(new SettingsStore()); }

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file) {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  std::string why;
  const Attempt first = store->attach(file, why, Mode::Shared);
  if (first == Attempt::Ok) return store;

  Attempt again = first;
  std::string whyAgain;
  // A full disk or a read-only folder fails the shared-memory file of WAL mode before anything is
  // read. Alone (exclusive locking) SQLite keeps that index in memory instead, so the healthy store
  // is still read; its commits fail and are retried until writing works again. On a read-only file
  // system even that cannot open the file for writing; frozen it is only read.
  for (const Mode mode : {Mode::Alone, Mode::Frozen}) {
    if (again != Attempt::Unavailable || !fs::exists(file)) break;
    store = std::unique_ptr<SettingsStore>(new SettingsStore());
    again = store->attach(file, whyAgain, mode);
    if (again == Attempt::Ok) {
      Log::error("SettingsStore: " + file.string() + " cannot be used as usual (" + why + "); kept it as it is and " +
                 (mode == Mode::Alone ? "read it alone" : "only read it") +
                 ": changes stay in memory until they can be written");
      return store;
    }
  }

  if (first == Attempt::Damaged || again == Attempt::Damaged) {
    if (first != Attempt::Damaged) why = whyAgain;
    const fs::path aside = moveAside(file);
    if (!aside.empty()) {
      Log::error("SettingsStore: " + file.string() + " is unusable (" + why + "); moved it to " + aside.string() +
                 " and started a fresh store");
      store = std::unique_ptr<SettingsStore>(new SettingsStore());
      if (store->attach(file, why, Mode::Shared) == Attempt::Ok) return store;
    }
  }
  Log::error("SettingsStore: cannot use " + file.string() + " (" + why +
             "); the file is left as it is and settings are kept in memory only for this run");
  return inMemory();
}

// One attempt to use `file`. Damaged: the file exists and its contents are unfit as this store (not
// a database, fails or cannot even run the integrity check, unknown schema), so moving it aside and
// starting afresh is right. Unavailable: the file is absent, or the place fails rather than the file
// (disk full, read-only folder or file system, no permission, an I/O error, locked by another
// process, no such folder, not a regular file); moving the file would only lose a healthy store.
SettingsStore::Attempt SettingsStore::attach(const fs::path& file, std::string& why, Mode mode) {
  const bool alone = mode != Mode::Shared;
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  const bool existed = fs::exists(st);
  if (existed && !fs::is_regular_file(st)) {
    why = "not a regular file";
    return Attempt::Unavailable;
  }
  auto fail = [&](int rc, std::string text) {
    why = std::move(text);
    closeDatabase();
    // Errors of the place, not of the file's contents: the file may well be healthy.
    const int primary = rc & 0xff;
    const bool place = primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
                       primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
                       primary == SQLITE_PERM || primary == SQLITE_CANTOPEN || primary == SQLITE_AUTH ||
                       primary == SQLITE_INTERRUPT || primary == SQLITE_PROTOCOL || primary == SQLITE_NOLFS;
    return existed && !place ? Attempt::Damaged : Attempt::Unavailable;
  };

  int rc = mode == Mode::Frozen
               ? sqlite3_open_v2(immutableUri(file).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 nullptr)
               : sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return fail(rc, describe(db_, rc));
  file_ = file;
  // Before the first access, or SQLite maps the shared-memory file after all.
  if (mode == Mode::Alone && (rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc, describe(db_, rc));

  std::string text;
  // The full check, not quick_check: a b-tree whose keys are out of order passes quick_check, and
  // writes to it are then lost (the upsert misses the stale row, which the next load reads again).
  if (!queryText(db_, "PRAGMA integrity_check", text, rc)) return fail(rc, describe(db_, rc));
  if (text != "ok") {
    std::replace(text.begin(), text.end(), '\n', ' ');  // one log line
    return fail(SQLITE_CORRUPT, "integrity check: " + text.substr(0, 200));
  }

  // Switching a store to WAL writes to it; alone on a full disk it keeps the mode it has.
  if (!queryText(db_, "PRAGMA journal_mode=WAL", text, rc)) {
    if (!alone) return fail(rc, describe(db_, rc));
    text = "wal";  // the open() line says why the store is used otherwise
  }
  if (text != "wal" && !alone)
    Log::warning("SettingsStore: " + file.string() + " runs in journal mode " + text + ", not WAL");
  rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, describe(db_, rc));

  if (!queryText(db_, "PRAGMA user_version", text, rc)) return fail(rc, describe(db_, rc));
  const int version = std::atoi(text.c_str());
  if (version == 0) {
    if (!queryText(db_, "SELECT count(*) FROM sqlite_master", text, rc)) return fail(rc, describe(db_, rc));
    if (text != "0") return fail(SQLITE_CORRUPT, "holds tables of another program");
    rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, describe(db_, rc));
  } else if (version != kSchemaVersion) {
    return fail(SQLITE_CORRUPT, "unknown schema version " + text);
  }

  // Preparing also checks the schema: a missing column or a key without a unique constraint fails.
  auto stmts = std::make_unique<Statements>();
  const std::pair<Stmt*, const char*> sqls[] = {
      {&stmts->begin, "BEGIN IMMEDIATE"},
      {&stmts->commit, "COMMIT"},
      {&stmts->rollback, "ROLLBACK"},
      {&stmts->upsert,
       "INSERT INTO settings(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
       "text_value = excluded.text_value"},
      {&stmts->remove, "DELETE FROM settings WHERE key = ?1"},
      {&stmts->clear, "DELETE FROM settings"},
  };
  for (const auto& [slot, sql] : sqls) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
    slot->reset(raw);
    if (rc != SQLITE_OK) return fail(SQLITE_CORRUPT, "unexpected schema: " + describe(db_, rc));
  }

  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT key, kind, int_value, text_value FROM settings", -1, &raw, nullptr);
  Stmt select(raw);
  if (rc != SQLITE_OK) return fail(SQLITE_CORRUPT, "unexpected schema: " + describe(db_, rc));
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = select.get();
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    const int kind = sqlite3_column_int(s, 1);
    const sqlite3_int64 number = sqlite3_column_int64(s, 2);
    if (kind == kKindInt && sqlite3_column_type(s, 2) == SQLITE_INTEGER && number >= INT32_MIN && number <= INT32_MAX) {
      entries_[key] = static_cast<int32_t>(number);
    } else if (kind == kKindString && sqlite3_column_type(s, 3) == SQLITE_TEXT) {
      const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
      entries_[key] = std::string(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(s, 3)));
    } else {
      // Dropped from memory and marked dirty, so the next commit deletes the row.
      Log::warning("SettingsStore: dropping malformed entry \"" + key.substr(0, 80) + "\" from " + file.string());
      dirty_.insert(std::move(key));
    }
  }
  if (rc != SQLITE_DONE) {
    entries_.clear();
    dirty_.clear();
    return fail(rc, describe(db_, rc));
  }
  stmts_ = std::move(stmts);
  return Attempt::Ok;
}

void SettingsStore::closeDatabase() {
  stmts_.reset();
  // close_v2: statements still alive in a failed attach() free the connection when finalized.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SettingsStore::hasKey(const std::string& key) const { return entries_.count(key) != 0; }

SettingsStore::Kind SettingsStore::kindOf(const std::string& key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return Kind::Missing;
  return std::holds_alternative<int32_t>(it->second) ? Kind::Int : Kind::String;
}

int32_t SettingsStore::getInt(const std::string& key, int32_t def) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : def;
}

std::string SettingsStore::getString(const std::string& key, const std::string& def) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

void SettingsStore::markDirty(const std::string& key) { dirty_.insert(key); }

void SettingsStore::setInt(const std::string& key, int32_t value) {
  if (key.size() > kMaxEntryBytes) {
    Log::error("SettingsStore: key of " + std::to_string(key.size()) + " bytes is too long; not stored");
    return;
  }
  auto [it, inserted] = entries_.try_emplace(key, value);
  if (!inserted) {
    if (const auto* v = std::get_if<int32_t>(&it->second); v && *v == value) return;  // unchanged
    it->second = value;
  }
  markDirty(key);
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
  if (key.size() > kMaxEntryBytes || value.size() > kMaxEntryBytes - key.size()) {
    Log::error("SettingsStore: entry of " + std::to_string(key.size() + value.size()) +
               " bytes is too large; not stored");
    return;
  }
  auto [it, inserted] = entries_.try_emplace(key, value);
  if (!inserted) {
    if (const auto* v = std::get_if<std::string>(&it->second); v && *v == value) return;  // unchanged
    it->second = value;
  }
  markDirty(key);
}

void SettingsStore::deleteKey(const std::string& key) {
  if (entries_.erase(key) != 0) markDirty(key);
}

void SettingsStore::deleteAll() {
  entries_.clear();
  dirty_.clear();
  clearAll_ = true;
}

void SettingsStore::commitFrame() {
  if (dirty_.empty() && !clearAll_) return;
  if (db_ && !writePending()) return;  // kept dirty: retried at the next commit
  dirty_.clear();
  clearAll_ = false;
}

// One transaction with every pending change; rolled back entirely on any failure.
bool SettingsStore::writePending() {
  std::string error;
  auto run = [&](sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE && error.empty()) error = describe(db_, rc);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
  };

  bool ok = run(stmts_->begin.get());
  if (ok && clearAll_) ok = run(stmts_->clear.get());
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const std::string& key = *it;
    auto entry = entries_.find(key);
    if (entry == entries_.end()) {
      sqlite3_stmt* s = stmts_->remove.get();
      bindText(s, 1, key);
      ok = run(s);
      continue;
    }
    sqlite3_stmt* s = stmts_->upsert.get();
    bindText(s, 1, key);
    if (const auto* i = std::get_if<int32_t>(&entry->second)) {
      sqlite3_bind_int(s, 2, kKindInt);
      sqlite3_bind_int(s, 3, *i);
      sqlite3_bind_null(s, 4);
    } else {
      sqlite3_bind_int(s, 2, kKindString);
      sqlite3_bind_null(s, 3);
      bindText(s, 4, std::get<std::string>(entry->second));
    }
    ok = run(s);
  }
  if (ok) ok = run(stmts_->commit.get());
  // Some errors end the transaction on their own; roll back only one that is still open.
  if (!ok && sqlite3_get_autocommit(db_) == 0) run(stmts_->rollback.get());

  if (!ok && !commitFailing_) {
    Log::error("SettingsStore: cannot write " + std::to_string(dirty_.size()) + " changed settings to " +
               file_.string() + ": " + error + "; retrying every frame");
  } else if (ok && commitFailing_) {
    Log::info("SettingsStore: writing to " + file_.string() + " works again");
  }
  commitFailing_ = !ok;
  return ok;
}

void SettingsStore::save() {
  commitFrame();
  if (!db_) return;
  // In WAL mode a checkpoint syncs the log, copies it into the database and syncs that file.
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA wal_checkpoint(FULL)", -1, &raw, nullptr);
  Stmt s(raw);
  if (rc == SQLITE_OK) rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW)
    Log::error("SettingsStore: save of " + file_.string() + " failed: " + describe(db_, rc));
  else if (sqlite3_column_int(s.get(), 0) != 0)
    Log::warning("SettingsStore: save of " + file_.string() + " could not complete its checkpoint");
}

}  // namespace engine
