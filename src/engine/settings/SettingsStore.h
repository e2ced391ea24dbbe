#pragma once
// The persistent key-value settings store: 32-bit integers and strings, one type per key, kept in an
// SQLite database in the data folder.
//
// Every entry lives in memory (loaded once at open), so reads never touch the database. Writes and
// deletes only mark keys dirty; commitFrame(), called by the engine once at the end of every frame,
// writes all of them in one transaction and does nothing when nothing changed. The database runs in
// WAL mode with synchronous=NORMAL: a process killed at any moment leaves every committed frame
// readable at the next open; save() additionally makes the commits durable against power loss.
//
// Main thread only: no method may be called from another thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
 public:
  // Never fails. A file that is not a database, fails the integrity check or has an unknown schema
  // is renamed to "<file>.corrupt-<YYYYMMDD-HHMMSS>" (with its -wal/-shm files) and a fresh store
  // starts there, with an error line naming both paths. Nothing else moves a file: when the place
  // fails rather than the file (disk full, read-only folder, no permission, an I/O error), the
  // store is read alone as it is, with one error line, and its commits are retried until writing
  // works again. When the file cannot even be read (or no file can be made: no such folder) the
  // store lives in memory only, again with an error line, and the file is left untouched.
  static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);
  static std::unique_ptr<SettingsStore> inMemory();

  ~SettingsStore();  // commits what is pending
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  bool hasKey(const std::string& key) const;
  // The type a key holds, for readers that accept a number kept as text or as an integer entry.
  enum class Kind { Missing, Int, String };
  Kind kindOf(const std::string& key) const;
  // The value of an integer key; `def` when the key is missing or holds a string.
  int32_t getInt(const std::string& key, int32_t def = 0) const;
  // The value of a string key; `def` when the key is missing or holds an integer.
  std::string getString(const std::string& key, const std::string& def = "") const;
  // Setting a key replaces its value and its type.
  void setInt(const std::string& key, int32_t value);
  void setString(const std::string& key, const std::string& value);
  void deleteKey(const std::string& key);
  void deleteAll();

  // Writes every change since the last commit in one transaction. A failed commit is rolled back
  // and retried at the next call; its error line is written once until a commit succeeds again.
  void commitFrame();
  // commitFrame(), then a full checkpoint that syncs the database file to disk.
  void save();

  // False for the in-memory store (tests, or the fallback when no file could be used).
  bool persistent() const { return db_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<int32_t, std::string>;
  struct Statements;

  SettingsStore();
  void markDirty(const std::string& key);
  bool writePending();
  void closeDatabase();

  // Opening: one attempt on the file; see SettingsStore.cpp for the outcomes.
  enum class Attempt { Ok, Damaged, Unavailable };
  // Shared: the normal WAL store. Alone: exclusive locking, which needs no shared-memory file.
  // Frozen: read-only and immutable, for a file system that is itself read-only (see open()).
  enum class Mode { Shared, Alone, Frozen };
  Attempt attach(const std::filesystem::path& file, std::string& why, Mode mode);

  std::unordered_map<std::string, Value> entries_;
  std::unordered_set<std::string> dirty_;  // keys to write (present) or delete (absent)
  bool clearAll_ = false;                  // deleteAll since the last commit
  bool commitFailing_ = false;             // an error line for the current failure was written
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> stmts_;
};

}  // namespace engine
