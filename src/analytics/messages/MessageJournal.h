#pragma once
// The journal of waiting messages: every wrapper the facade queues is written to a small SQLite file
// of its own in the data folder, so a process killed without a stop (out of memory, force stop, a
// crash) sends those messages in its next run; the stop's store (DWHLog::SaveRequest) alone would
// lose everything queued since the last stop.
//
//  - Identity: each queued wrapper gets a number (DataWrapper::JournalId) that is the key of its
//    journal row. It never goes into the posted body; the next number to give is kept in the file.
//  - Writes come in batches from the journal's own thread: the first new wrapper after a batch wakes
//    it; it waits BatchInterval, looks at both send queues and writes the wrappers not written yet in
//    one transaction, so at most about one interval of messages is lost to a kill. The main thread
//    never writes the file, and with nothing to journal the thread stays blocked.
//  - A wrapper leaves the journal when its post is answered with success, or when it is dropped
//    (failed too often, a failed resource post, pushed out of a full queue). After an answer the
//    sending worker deletes the row at once, so a kill right after a delivery does not send the
//    message again; a kill between the warehouse receiving a post and that delete (a loopback
//    round trip and one small commit) still can.
//  - Restart: Recover() hands back the rows left by the previous process, once per process.
//
// Off (every call does nothing, Recover gives nothing) until SetFolder names a folder, and when the
// file cannot be opened (a warning; a damaged file is moved aside and a fresh one started).
// Any thread may call any method.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analytics/messages/DataWrapper.h"

namespace orvex {

class MessageJournal {
 public:
  static constexpr const char* FileName = "orvex_journal.sqlite3";
  static constexpr std::chrono::milliseconds BatchInterval{200};

  // The folder of the journal file (the application's data folder); "" turns the journal off.
  // Set it before the SDK starts.
  static void SetFolder(const std::string& folder);
  static bool Enabled();

  // A new identity. Any thread; cheap (the facade calls it for every message).
  static std::int64_t NextId();

  // Opens the file, names what the batches look at and starts the journal thread: `visitQueues`
  // calls its argument for every wrapper queued (under the queues' locks: it must only copy).
  using WrapperVisitor = std::function<void(const DataWrapper&)>;
  static void Start(std::function<void(const WrapperVisitor&)> visitQueues);
  // One batch (the journal thread; tests).
  static void WriteQueued();

  // The wrapper is delivered or dropped: its row goes. `now` (a sending worker) deletes it on the
  // calling thread; otherwise (the main thread) the next batch deletes it.
  static void Settle(std::int64_t id, bool now);

  // Main thread, the facade's first load: the rows of earlier processes in identity order (each
  // wrapper with its JournalId), marked as written. Only the first call of a process gives rows.
  static std::vector<DataWrapper> Recover();
  // Whether earlier processes left rows that Recover has not handed back yet (opens the file).
  static bool HasLeftRows();
  // Whether a row with this identity is in the file (a wrapper stored at a stop that the journal
  // holds as well); then that row stands for it.
  static bool Holds(std::int64_t id);

  // Observers (tests): rows in the file.
  static std::vector<std::int64_t> StoredIds();

  static void ResetForTests();
};

}  // namespace orvex
