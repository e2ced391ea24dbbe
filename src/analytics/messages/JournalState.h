#pragma once
// What the message journal keeps (MessageJournal): its file, the rows on their way there and the
// journal thread's wake-up. One instance, owned by the runtime (OrvexRuntime).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "analytics/messages/JournalDb.h"
#include "analytics/messages/MessageJournal.h"

namespace orvex {

struct JournalState {
  std::atomic<std::int64_t> nextId{0};

  // Settings and the file (fileMutex). The file is opened on first use.
  std::mutex fileMutex;
  std::string folder;
  bool opened = false;  // an open was attempted
  std::atomic<bool> openDone{false};  // `opened`, readable without the lock
  std::atomic<bool> usable{false};
  JournalDb db;
  std::vector<std::pair<std::int64_t, std::string>> leftRows;  // rows of earlier processes, not recovered yet
  bool recovered = false;

  // What is in the file or on its way there (mutex). Lock order: mutex, then a queue's lock; the
  // file lock is never taken while holding mutex.
  std::mutex mutex;
  std::unordered_set<std::int64_t> written;  // rows in the file
  std::unordered_set<std::int64_t> writing;  // taken by a batch, not committed yet
  std::vector<std::int64_t> settledWhileWriting;
  std::vector<std::int64_t> laterDeletes;    // written rows whose delete is due in the next batch
  std::int64_t savedNext = -1;

  // Settled off a sending worker (a wrapper pushed out of a full queue on the main thread): only
  // noted here, under a lock of their own, and sorted out by the next batch.
  std::mutex laterMutex;
  std::vector<std::int64_t> laterSettles;

  // The journal thread: blocked until the first change after its last batch wakes it.
  std::atomic<bool> batchQueued{false};  // a change is waiting for the next batch
  std::atomic<bool> threadStarted{false};
  std::mutex wakeMutex;
  std::condition_variable wakeCv;
  bool wakeRequested = false;  // under wakeMutex
  std::mutex visitMutex;
  std::function<void(const MessageJournal::WrapperVisitor&)> visitQueues;
};

}  // namespace orvex
