/*
 * Checks a key-value settings store backed by an SQLite file. Setters change values in memory,
 * commitFrame writes the pending changes as one transaction, and destroying the store commits what
 * is left. The tests close and reopen the store, or look at its file through a second connection,
 * to tell what reached the disk from what is only in memory. They also damage, lock or fill up the
 * storage, and expect an unusable file to be moved aside but a healthy one to stay in place.
 * Captured log lines show which path was taken and that a repeated failure is reported once.
 */
#include "engine/settings/SettingsStore.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/FullDiskVfs.h"
#include "engine/TempDir.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Runs SQL on a file through a separate connection, as another program would.
void rawSql(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // ASSERT only leaves this helper, not the calling test, which carries on with the file as it is.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// Each test gets its own folder and a silent console; LogCapture still receives the messages while
// the console is off.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::setConsole(false); }
  void TearDown() override { Log::setConsole(true); }

  fs::path file() const { return dir_ / "settings.sqlite3"; }

  // A separate connection sees committed rows only, so this count tells written settings from
  // those still in memory. If the table cannot be queried, the step yields no row and the result
  // is -1, which no expected count matches.
  int64_t rowsSeenByOtherConnection() const {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &s, nullptr);
    int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
  }

  // The renamed database files, without their -wal and -shm companions.
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir_.path())) {
      const std::string name = e.path().filename().string();
      if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
        found.push_back(e.path());
    }
    return found;
  }

  // Also removes the -wal and -shm companions and files moved aside earlier, so that each case in
  // a loop can expect exactly one aside file, or none.
  void clearFolder() const {
    for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
  }

  TempDir dir_;
};

TEST_F(SettingsStoreTest, KeysAreTypedAndDefaultsFillTheGaps) {
  auto s = SettingsStore::inMemory();
  EXPECT_FALSE(s->persistent());
  EXPECT_FALSE(s->hasKey("a"));
  EXPECT_EQ(s->getInt("a", 7), 7);

  s->setInt("a", 5);
  EXPECT_TRUE(s->hasKey("a"));
  EXPECT_EQ(s->getString("a", "def"), "def");  // an integer key does not read as a string
  s->setString("a", "five");                   // ... until a string replaces it
  EXPECT_EQ(s->getInt("a", -1), -1);
  EXPECT_EQ(s->getString("a"), "five");

  // An empty string is a stored value, distinct from a missing key.
  s->setString("b", "");
  EXPECT_TRUE(s->hasKey("b"));
  s->deleteKey("b");
  EXPECT_FALSE(s->hasKey("b"));
  // Deleting a key that does not exist must be harmless.
  s->deleteKey("never-there");

  s->deleteAll();
  EXPECT_FALSE(s->hasKey("a"));
}

TEST_F(SettingsStoreTest, ReopenKeepsEveryCommittedValueAndType) {
  // The length 14 covers the 13 written bytes plus the literal's terminating zero. The value thus
  // has a zero byte in the middle and at the end, and would come back shorter if it were stored or
  // read as a C string.
  const std::string binary("nul\0inside \xC3\xA9", 14);
  {
    auto s = SettingsStore::open(file());
    ASSERT_TRUE(s->persistent());
    s->setInt("min", INT32_MIN);
    s->setInt("max", INT32_MAX);
    s->setString("text", binary);
    s->setString("key with 'quotes'; DROP TABLE settings; --", "x");
    s->setInt("gone", 1);
    s->commitFrame();
    s->deleteKey("gone");
    s->commitFrame();
    s->setInt("pending", 42);  // not committed by a frame: the destructor commits it
  }
  auto s = SettingsStore::open(file());
  EXPECT_EQ(s->getInt("min"), INT32_MIN);
  EXPECT_EQ(s->getInt("max"), INT32_MAX);
  EXPECT_EQ(s->getString("text"), binary);
  // The type survives the reopen too: an integer key still gives the default when read as a
  // string.
  EXPECT_EQ(s->getString("max", "d"), "d");
  EXPECT_EQ(s->getString("key with 'quotes'; DROP TABLE settings; --"), "x");
  EXPECT_FALSE(s->hasKey("gone"));
  EXPECT_EQ(s->getInt("pending"), 42);

  // Clearing and setting within one frame must keep that order in the file: the old keys go, the
  // new one stays.
  s->deleteAll();
  s->setInt("after", 1);
  s->commitFrame();
  // The old store has to be gone before the reopen. Assigning directly would open the file first
  // and destroy the old store only afterwards.
  s.reset();
  s = SettingsStore::open(file());
  EXPECT_FALSE(s->hasKey("min"));
  EXPECT_EQ(s->getInt("after"), 1);
}

TEST_F(SettingsStoreTest, FrameCommitWritesAllChangesInOneTransaction) {
  auto s = SettingsStore::open(file());
  // The += appends to the file name itself, giving settings.sqlite3-wal; the / operator would make
  // a path below the file.
  const fs::path wal = fs::path(file()) += "-wal";
  const auto walSize = [&] { return fs::exists(wal) ? fs::file_size(wal) : 0; };
  const uintmax_t frameBytes = 24 + 4096;  // WAL frame header + one page

  for (int i = 0; i < 10; ++i) s->setInt("k" + std::to_string(i), i);
  EXPECT_EQ(rowsSeenByOtherConnection(), 0);  // nothing reaches the file before the frame ends
  // Opening the store may already have written to the WAL, so growth is measured from here and not
  // from zero.
  const uintmax_t before = walSize();
  s->commitFrame();
  EXPECT_EQ(rowsSeenByOtherConnection(), 10);
  // One transaction appends each changed page once; a commit per key would append ten frames.
  EXPECT_EQ((walSize() - before) / frameBytes, 1u);

  const uintmax_t idle = walSize();
  s->commitFrame();  // nothing changed
  s->setInt("k3", 3);  // same value: nothing to write either
  s->commitFrame();
  EXPECT_EQ(walSize(), idle);
}

// A named way to prepare the file at a given path before the store opens it. The full-disk test
// reuses it for healthy stores.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

TEST_F(SettingsStoreTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
  const DamageCase cases[] = {
      {"garbage bytes", [](const fs::path& f) { std::ofstream(f) << std::string(5000, '\x5a'); }},
      {"database of another program",
       [](const fs::path& f) { rawSql(f, "CREATE TABLE foo(x); INSERT INTO foo VALUES(1);"); }},
      {"settings table with other columns",
       [](const fs::path& f) {
         // The version is the one a valid store carries, so the columns alone make this file
         // unusable.
         rawSql(f, "CREATE TABLE settings(name TEXT, v); PRAGMA user_version = 1;");
       }},
      {"newer schema version",
       [](const fs::path& f) { rawSql(f, "PRAGMA user_version = 9;"); }},
      {"damaged page",
       [](const fs::path& f) {
         {
           // Fifty values of 100 bytes exceed one 4096-byte page, so the table spans several. The
           // inner scope closes the store before the damage, which lets SQLite move the WAL
           // content into the main file, where the overwrite below hits it.
           auto s = SettingsStore::open(f);
           for (int i = 0; i < 50; ++i) s->setString("key" + std::to_string(i), std::string(100, 'v'));
           s->save();
         }
         // Opening for both reading and writing keeps the existing content; an output-only stream
         // would truncate the file.
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(4096);  // header of page 2, the settings table
         io << std::string(16, '\xff');
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearFolder();
    c.make(file());

    LogCapture log;
    auto s = SettingsStore::open(file());
    ASSERT_TRUE(s->persistent());
    EXPECT_FALSE(s->hasKey("key0"));
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Error, file().string() + " is unusable"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "moved it to " + aside[0].string()));

    // The replacement must be a working file store, not just an empty one: its value has to
    // survive a reopen.
    s->setInt("fresh", 1);
    s->commitFrame();
    s.reset();
    EXPECT_EQ(SettingsStore::open(file())->getInt("fresh"), 1);
  }
}

TEST_F(SettingsStoreTest, MovedAsideFileKeepsItsBytes) {
  std::ofstream(file()) << "not a database at all";
  // The returned store is a temporary, destroyed at the end of this statement.
  SettingsStore::open(file());
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  std::ifstream in(aside[0]);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a database at all");
}

TEST_F(SettingsStoreTest, NoUsableLocationFallsBackToMemory) {
  // A regular file stands where a folder is needed, so the path below it can be neither opened nor
  // created.
  std::ofstream(dir_ / "plain-file") << "x";
  const fs::path impossible = dir_ / "plain-file" / "settings.sqlite3";
  LogCapture log;
  auto s = SettingsStore::open(impossible);
  EXPECT_FALSE(s->persistent());
  EXPECT_TRUE(log.contains(LogLevel::Error, "kept in memory only"));
  s->setInt("a", 1);
  s->commitFrame();
  EXPECT_EQ(s->getInt("a"), 1);
  EXPECT_TRUE(asideFiles().empty());
}

// A full disk at start-up failed the shared-memory file of WAL mode with "disk I/O error (code
// 10)", and the healthy store was moved aside: the player restarted at level 1 with 30 coins.
TEST_F(SettingsStoreTest, AFullDiskKeepsTheStoreAsItIsAndWritesOnceThereIsSpace) {
  const DamageCase stores[] = {
      {"WAL store",
       [](const fs::path& f) {
         auto s = SettingsStore::open(f);
         s->setInt("level_unlock", 8);
         s->setString("long_coin", "1250934");
       }},
      {"store still in rollback-journal mode",
       [](const fs::path& f) {
         // The kind column selects the value column: 0 reads int_value, 1 reads text_value. A
         // plain connection leaves the file in SQLite's default rollback-journal mode.
         rawSql(f,
                "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, "
                "text_value TEXT) WITHOUT ROWID; PRAGMA user_version = 1;"
                "INSERT INTO settings VALUES('level_unlock', 0, 8, NULL), ('long_coin', 1, NULL, '1250934');");
       }},
  };
  for (const auto& c : stores) {
    SCOPED_TRACE(c.name);
    clearFolder();
    c.make(file());
    // Created after the store was written, so the preparation has space, and before the store is
    // opened, so it outlives that store.
    testing_support::FullDiskVfs disk;
    disk.full = true;

    LogCapture log;
    auto s = SettingsStore::open(file());
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(s->getInt("level_unlock"), 8);
    EXPECT_EQ(s->getString("long_coin"), "1250934");
    // This one line comes from opening; the two failing commits below add a single second line.
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "kept it as it is")) << "said so in one line";

    s->setInt("level_unlock", 9);
    s->commitFrame();
    s->commitFrame();
    EXPECT_EQ(log.count(LogLevel::Error), 2u) << "one line for the failing commits";
    EXPECT_EQ(s->getInt("level_unlock"), 9) << "the change is kept in memory";

    disk.full = false;
    // No setter is called after space returns, so this commit has to write the change left over
    // from the failed ones.
    s->commitFrame();
    EXPECT_TRUE(log.contains(LogLevel::Info, "works again"));
    s.reset();
    auto reopened = SettingsStore::open(file());
    EXPECT_EQ(reopened->getInt("level_unlock"), 9);
    EXPECT_EQ(reopened->getString("long_coin"), "1250934");
  }
}

// A read-only file system: the store is read as it is and never moved; its commits fail.
TEST_F(SettingsStoreTest, AReadOnlyFileSystemKeepsTheStoreAndItIsRead) {
  {
    auto s = SettingsStore::open(file());
    s->setInt("level_unlock", 8);
    s->save();
  }
  // The file's bytes are taken before the failure starts, for comparison at the end.
  std::ifstream before(file(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(before)), {});
  testing_support::FullDiskVfs disk;
  disk.readOnly = true;

  LogCapture log;
  auto s = SettingsStore::open(file());
  EXPECT_EQ(s->getInt("level_unlock"), 8);
  EXPECT_TRUE(asideFiles().empty());
  EXPECT_TRUE(log.contains(LogLevel::Error, "kept it as it is")) << "said so in one line";
  s->setInt("level_unlock", 9);
  s->commitFrame();
  s->commitFrame();
  EXPECT_EQ(log.count(LogLevel::Error), 2u);
  EXPECT_EQ(s->getInt("level_unlock"), 9);
  // Destroying the store tries to commit the pending 9 while the file system is still read-only;
  // the bytes must stay the same even so.
  s.reset();
  std::ifstream after(file(), std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), bytes);
}

TEST_F(SettingsStoreTest, MalformedRowIsDroppedAndTheRestKept) {
  {
    auto s = SettingsStore::open(file());
    s->setInt("good", 1);
  }
  // 4294967296 is 2^32, too large for a 32-bit integer; plain truncation would turn it into 0. The
  // second row has a kind that is neither 0 nor 1.
  rawSql(file(),
         "INSERT INTO settings VALUES('too_big', 0, 4294967296, NULL);"
         "INSERT INTO settings VALUES('wrong_kind', 5, 1, 'x');");
  LogCapture log;
  auto s = SettingsStore::open(file());
  EXPECT_EQ(s->getInt("good"), 1);
  EXPECT_FALSE(s->hasKey("too_big"));
  EXPECT_FALSE(s->hasKey("wrong_kind"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "dropping malformed entry \"too_big\""));
  s->commitFrame();  // the dropped rows are deleted from the file
  EXPECT_EQ(rowsSeenByOtherConnection(), 1);
}

TEST_F(SettingsStoreTest, CommitBlockedByAnotherWriterIsRetriedNextFrame) {
  auto s = SettingsStore::open(file());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock without changing anything, so the store's commits fail
  // until this connection ends its transaction.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  LogCapture log;
  s->setInt("coins", 10);
  s->commitFrame();
  s->setInt("gems", 2);
  s->commitFrame();
  EXPECT_EQ(log.count(LogLevel::Error), 1u);  // one line per failure, not one per frame
  // The count dates from the first failure, when only coins was pending; the second attempt, with
  // gems added, logs nothing.
  EXPECT_TRUE(log.contains(LogLevel::Error, "cannot write 1 changed settings"));
  EXPECT_EQ(s->getInt("coins"), 10);  // memory keeps the values meanwhile

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  s->commitFrame();
  EXPECT_TRUE(log.contains(LogLevel::Info, "works again"));
  // One commit writes both keys, the one from the failed first frame included.
  EXPECT_EQ(rowsSeenByOtherConnection(), 2);
}

// A writer killed at an arbitrary moment loses no frame whose commit had returned.
TEST_F(SettingsStoreTest, KilledWriterLosesNoCommittedFrame) {
  // The child sends each frame number through the pipe after its commit has returned, so a number
  // the parent reads stands for a commit that must survive.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    auto s = SettingsStore::open(file());
    for (int32_t frame = 0; frame < 1'000'000; ++frame) {
      s->setInt("frame", frame);
      s->setString("k" + std::to_string(frame), std::string(64, 'p'));
      s->commitFrame();
      if (write(fds[1], &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(1);
      s->setInt("uncommitted", frame);  // lost with the kill; no commit promised it
    }
    // _exit skips destructors and the test runner's shutdown, which must not run a second time in
    // the child; the temporary folder belongs to the parent.
    _exit(0);
  }
  // The parent must give up its copy of the write end, or the draining loop after the kill would
  // wait forever instead of reaching end of file.
  close(fds[1]);
  int32_t acked = -1, frame = 0;
  // Past 1500 frames the WAL has been checkpointed into the database at least once.
  while (acked < 1500 && read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame)) acked = frame;
  // Numbers sent before the kill may still sit in the pipe. The loop below reads them, so that
  // acked is the last frame reported.
  kill(child, SIGKILL);
  while (read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame)) acked = frame;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // The child must have died from the signal; a normal exit would mean that it stopped by itself
  // and no write was interrupted.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(acked, 1500);

  LogCapture log;
  auto s = SettingsStore::open(file());
  EXPECT_EQ(log.count(LogLevel::Error), 0u);
  // At least, not equal: the kill can fall between a commit and its report, leaving the file one
  // frame ahead of acked.
  EXPECT_GE(s->getInt("frame", -1), acked);
  int32_t missing = 0;
  // Each frame added a key of its own, so a gap anywhere in the sequence shows, not just a wrong
  // last value.
  for (int32_t f = 0; f <= acked; ++f) missing += !s->hasKey("k" + std::to_string(f));
  EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace engine
