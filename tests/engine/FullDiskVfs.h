#pragma once
// A full disk or a read-only file system for SQLite, without mounting anything: while registered,
// this VFS is the default and passes every call to the real one, except that
// - while `full` is set, a write fails with SQLITE_FULL and mapping the shared-memory index of WAL
//   mode fails with an I/O error, as on a full tmpfs (creating empty files still works there);
// - while `readOnly` is set, files open only for reading, a file that does not exist cannot be
//   made, and the shared-memory index cannot be opened, as on a file system mounted read-only.
#include <sqlite3.h>

#include <cstring>

namespace testing_support {

class FullDiskVfs {
 public:
  FullDiskVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "full-disk-test";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &open;
    vfs_.pNext = nullptr;
    methods_ = {};
    methods_.iVersion = 2;  // up to the shared-memory methods; no memory-mapped reads
    methods_.xClose = [](sqlite3_file* f) {
      const int rc = inner(f)->pMethods ? inner(f)->pMethods->xClose(inner(f)) : SQLITE_OK;
      return rc;
    };
    methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return inner(f)->pMethods->xRead(inner(f), b, n, o); };
    methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
      if (readOnly) return SQLITE_READONLY;
      return full ? SQLITE_FULL : inner(f)->pMethods->xWrite(inner(f), b, n, o);
    };
    methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return inner(f)->pMethods->xTruncate(inner(f), n); };
    methods_.xSync = [](sqlite3_file* f, int flags) { return inner(f)->pMethods->xSync(inner(f), flags); };
    methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return inner(f)->pMethods->xFileSize(inner(f), n); };
    methods_.xLock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); };
    methods_.xUnlock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* r) { return inner(f)->pMethods->xCheckReservedLock(inner(f), r); };
    methods_.xFileControl = [](sqlite3_file* f, int op, void* a) { return inner(f)->pMethods->xFileControl(inner(f), op, a); };
    methods_.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); };
    methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** p) {
      if (readOnly) return SQLITE_CANTOPEN;
      return full ? SQLITE_IOERR_SHMSIZE : inner(f)->pMethods->xShmMap(inner(f), region, size, extend, p);
    };
    methods_.xShmLock = [](sqlite3_file* f, int o, int n, int flags) { return inner(f)->pMethods->xShmLock(inner(f), o, n, flags); };
    methods_.xShmBarrier = [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
    methods_.xShmUnmap = [](sqlite3_file* f, int del) { return inner(f)->pMethods->xShmUnmap(inner(f), del); };
    sqlite3_vfs_register(&vfs_, /*makeDflt=*/1);
  }
  ~FullDiskVfs() {
    full = false;
    readOnly = false;
    sqlite3_vfs_unregister(&vfs_);
  }
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

  static inline bool full = false;
  static inline bool readOnly = false;

 private:
  struct File {
    sqlite3_file base;  // pMethods = &methods_
  };
  static sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1); }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    std::memset(f, 0, sizeof(File));
    if (readOnly && (flags & SQLITE_OPEN_READWRITE)) {
      int exists = 0;
      if (!name || real_->xAccess(real_, name, SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK || !exists) return SQLITE_CANTOPEN;
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = real_->xOpen(real_, name, inner(f), flags, outFlags);
    // On failure SQLite calls no method, not even xClose, when pMethods is null.
    f->pMethods = rc == SQLITE_OK && inner(f)->pMethods ? &methods_ : nullptr;
    return rc;
  }

  static inline sqlite3_vfs* real_ = nullptr;
  static inline sqlite3_vfs vfs_{};
  static inline sqlite3_io_methods methods_{};
};

}  // namespace testing_support
