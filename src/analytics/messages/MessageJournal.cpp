#include "analytics/messages/MessageJournal.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "analytics/core/OrvexClock.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexRuntime.h"
#include "analytics/core/OrvexThreadUtils.h"

namespace orvex {

namespace {

namespace fs = std::filesystem;
constexpr const char* kColor = OrvexLogUtils::AnalyticsColor;

using State = JournalState;
State& S() { return OrvexRuntime::Get().Journal(); }

// fileMutex held. Opens the file once and reads what earlier processes left: their rows (recovered
// later) and the next identity, so identities go on rising. A damaged file is moved aside and a
// fresh one started.
bool UsableLocked(State& s) {
  if (s.opened) return s.usable;
  s.opened = true;
  struct Done {
    State& s;
    ~Done() { s.openDone.store(true, std::memory_order_release); }
  } done{s};
  if (s.folder.empty()) return false;
  const fs::path file = fs::path(s.folder) / MessageJournal::FileName;
  std::string why;
  std::int64_t next = 0;
  s.usable = s.db.Open(file, why) && s.db.ReadAll(s.leftRows, next);
  if (!s.usable) {
    if (why.empty()) why = s.db.Error();
    s.db.Close();
    s.leftRows.clear();
    next = 0;
    std::error_code ec;
    if (fs::exists(file, ec)) {
      for (const char* suffix : {"", "-wal", "-shm"})
        fs::rename(file.string() + suffix, file.string() + ".damaged" + suffix, ec);
      std::string again;
      s.usable = s.db.Open(file, again);
    }
    OrvexLogUtils::Warning("The message journal " + file.string() + " cannot be used (" + why + ")" +
                               (s.usable ? "; a fresh one is started" : "; messages are stored only at a stop"),
                           kColor);
    if (!s.usable) s.db.Close();
  }
  if (!s.usable) return false;
  if (!s.leftRows.empty() && s.leftRows.back().first + 1 > next) next = s.leftRows.back().first + 1;
  std::int64_t current = s.nextId.load();
  while (current < next && !s.nextId.compare_exchange_weak(current, next)) {
  }
  std::lock_guard state(s.mutex);
  for (const auto& row : s.leftRows) s.written.insert(row.first);
  s.savedNext = next;
  return true;
}

bool Usable() {
  State& s = S();
  std::lock_guard lock(s.fileMutex);
  return UsableLocked(s);
}

// The journal thread (not a pool worker: a batch must not wait behind busy workers). It blocks
// until a change wakes it, gathers for BatchInterval, writes one batch; at quit it writes what is
// left and ends. With nothing to journal it never wakes.
void JournalThread() {
  State& s = S();
  for (;;) {
    {
      std::unique_lock lock(s.wakeMutex);
      Clock().WaitFor(lock, s.wakeCv, IOrvexClock::Forever,
                      [&] { return s.wakeRequested || OrvexThreadUtils::IsQuitting(); });
      s.wakeRequested = false;
    }
    const bool running = OrvexThreadUtils::SleepUnlessQuit(MessageJournal::BatchInterval);
    s.batchQueued.store(false);  // a change from here on wakes the thread again
    MessageJournal::WriteQueued();
    if (!running) return;
  }
}

void WakeJournal() {
  State& s = S();
  {
    std::lock_guard lock(s.wakeMutex);
    s.wakeRequested = true;
  }
  s.wakeCv.notify_one();
}

// The first change after a batch wakes the thread; later ones cost one atomic load.
void QueueBatch() {
  State& s = S();
  if (s.batchQueued.load(std::memory_order_relaxed) || s.batchQueued.exchange(true)) return;
  WakeJournal();
}

}  // namespace

void MessageJournal::SetFolder(const std::string& folder) {
  State& s = S();
  std::lock_guard lock(s.fileMutex);
  s.folder = folder;
}

bool MessageJournal::Enabled() { return Usable(); }

std::int64_t MessageJournal::NextId() {
  State& s = S();
  // Identities continue those in the file, so it is read before the first one is given.
  if (!s.openDone.load(std::memory_order_acquire)) Usable();
  const std::int64_t id = s.nextId.fetch_add(1, std::memory_order_relaxed);
  QueueBatch();  // the wrapper is queued right after
  return id;
}

void MessageJournal::Start(std::function<void(const WrapperVisitor&)> visitQueues) {
  State& s = S();
  {
    std::lock_guard lock(s.visitMutex);
    s.visitQueues = std::move(visitQueues);
  }
  if (!Enabled() || s.threadStarted.exchange(true)) return;
  static const bool listening = [] {
    OrvexThreadUtils::OnQuitSignal([] {
      State& st = S();
      { std::lock_guard lock(st.wakeMutex); }  // a thread between its check and its wait sees the flag
      st.wakeCv.notify_all();
    });
    return true;
  }();
  (void)listening;
  OrvexThreadUtils::StartDedicatedThread(&JournalThread);
}

void MessageJournal::WriteQueued() {
  State& s = S();
  if (!Usable()) return;
  std::function<void(const WrapperVisitor&)> visit;
  {
    std::lock_guard lock(s.visitMutex);
    visit = s.visitQueues;
  }
  // Take the new wrappers and the deletes due, under the state lock (the visit holds the queues'
  // locks too): a wrapper settled after this sees it as being written.
  // Noted before the queues are looked at: a wrapper noted later was still queued at that moment.
  std::vector<std::int64_t> noted;
  {
    std::lock_guard lock(s.laterMutex);
    noted.swap(s.laterSettles);
  }
  std::vector<std::pair<std::int64_t, DataWrapper>> adds;
  std::vector<std::int64_t> deletes;
  std::int64_t next = -1;
  {
    std::lock_guard lock(s.mutex);
    // A noted wrapper had left the queues before this look: a written row goes, an unwritten one
    // will never be written.
    for (std::int64_t id : noted) {
      if (s.written.count(id)) s.laterDeletes.push_back(id);
    }
    if (visit) {
      visit([&](const DataWrapper& w) {
        if (w.JournalId == DataWrapper::NoJournalId || s.written.count(w.JournalId) || s.writing.count(w.JournalId))
          return;
        s.writing.insert(w.JournalId);
        DataWrapper copy;  // the queues stay locked only for the copy; the text is made below
        copy.Data = w.Data;
        copy.URL = w.URL;
        adds.emplace_back(w.JournalId, std::move(copy));
      });
    }
    deletes.swap(s.laterDeletes);
    next = s.nextId.load();
    if (next == s.savedNext && adds.empty() && deletes.empty()) return;
  }
  bool ok = true;
  {
    std::lock_guard file(s.fileMutex);
    ok = s.db.Exec("BEGIN IMMEDIATE");
    for (const auto& [id, wrapper] : adds) ok = ok && s.db.Insert(id, wrapper.ToJsonText());
    for (std::int64_t id : deletes) ok = ok && s.db.Remove(id);
    ok = ok && s.db.SaveNext(next) && s.db.Exec("COMMIT");
    if (!ok) {
      OrvexLogUtils::Warning("The message journal could not be written: " + s.db.Error(), kColor);
      s.db.Exec("ROLLBACK");
    }
  }
  // Rows settled while their batch was written go now.
  std::vector<std::int64_t> settled;
  {
    std::lock_guard lock(s.mutex);
    for (const auto& add : adds) {
      s.writing.erase(add.first);
      if (ok) s.written.insert(add.first);
    }
    if (ok) {
      for (std::int64_t id : deletes) s.written.erase(id);
      s.savedNext = next;
    } else {
      s.laterDeletes.insert(s.laterDeletes.end(), deletes.begin(), deletes.end());  // tried again
    }
    settled.swap(s.settledWhileWriting);
  }
  for (std::int64_t id : settled) Settle(id, true);
}

void MessageJournal::Settle(std::int64_t id, bool now) {
  if (id == DataWrapper::NoJournalId) return;
  State& s = S();
  if (!now) {
    {
      std::lock_guard lock(s.laterMutex);
      s.laterSettles.push_back(id);
    }
    QueueBatch();
    return;
  }
  {
    std::lock_guard lock(s.mutex);
    if (s.writing.count(id)) {
      s.settledWhileWriting.push_back(id);
      return;
    }
    if (!s.written.count(id)) return;  // never written: nothing to delete
  }
  bool ok = false;
  {
    std::lock_guard file(s.fileMutex);
    ok = s.usable && s.db.Remove(id);
  }
  std::lock_guard lock(s.mutex);
  if (ok) {
    s.written.erase(id);
  } else {
    s.laterDeletes.push_back(id);
  }
}

std::vector<DataWrapper> MessageJournal::Recover() {
  State& s = S();
  std::vector<std::pair<std::int64_t, std::string>> rows;
  {
    std::lock_guard lock(s.fileMutex);
    if (!UsableLocked(s) || s.recovered) return {};
    s.recovered = true;
    rows.swap(s.leftRows);
  }
  std::vector<DataWrapper> out;
  for (auto& [id, text] : rows) {
    try {
      DataWrapper w = DataWrapper::FromJsonText(text);
      w.JournalId = id;
      out.push_back(std::move(w));
    } catch (const std::exception& e) {
      OrvexLogUtils::Error(std::string("A journalled message cannot be read and is dropped: ") + e.what(), kColor);
      Settle(id, false);
    }
  }
  if (!out.empty())
    OrvexLogUtils::Info("Journalled requests recovered : " + std::to_string(out.size()) + " requests", kColor);
  return out;
}

bool MessageJournal::HasLeftRows() {
  State& s = S();
  std::lock_guard lock(s.fileMutex);
  return UsableLocked(s) && !s.recovered && !s.leftRows.empty();
}

bool MessageJournal::Holds(std::int64_t id) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.written.count(id) != 0 || s.writing.count(id) != 0;
}

std::vector<std::int64_t> MessageJournal::StoredIds() {
  State& s = S();
  std::vector<std::pair<std::int64_t, std::string>> rows;
  std::int64_t next = 0;
  std::lock_guard lock(s.fileMutex);
  if (!UsableLocked(s) || !s.db.ReadAll(rows, next)) return {};
  std::vector<std::int64_t> ids;
  for (const auto& row : rows) ids.push_back(row.first);
  return ids;
}

void MessageJournal::ResetForTests() {
  State& s = S();
  {
    std::lock_guard lock(s.fileMutex);
    s.db.Close();
    s.folder.clear();
    s.opened = s.usable = s.recovered = false;
    s.openDone.store(false);
    s.leftRows.clear();
  }
  {
    std::lock_guard lock(s.mutex);
    s.written.clear();
    s.writing.clear();
    s.settledWhileWriting.clear();
    s.laterDeletes.clear();
    s.savedNext = -1;
  }
  {
    std::lock_guard lock(s.laterMutex);
    s.laterSettles.clear();
  }
  {
    std::lock_guard lock(s.visitMutex);
    s.visitQueues = nullptr;
  }
  s.batchQueued.store(false);
  s.threadStarted.store(false);
  {
    std::lock_guard lock(s.wakeMutex);
    s.wakeRequested = false;
  }
  s.nextId.store(0);
}

}  // namespace orvex
