/*
 * Wraps SQLite's default file system in one that fails or delays chosen calls and forwards the
 * rest. The constructor registers `faulty` as the default; openFile then gives each file a method
 * table whose functions pass calls to the real file. The fault, the thread that set it and the
 * count of held syncs are variables shared by all of these, so only one FaultVfs may live at a
 * time.
 */
#include "fault_vfs.hpp"

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tarmac::test {
namespace {

sqlite3_vfs* real = nullptr;
sqlite3_vfs faulty;
/// Read by SQLite on any thread; changed under `gateMutex` so that a held sync sees the change.
std::atomic<Fault> current = Fault::None;
std::mutex gateMutex;
// Signals both ways: a sync that becomes held wakes waitForHeldSync, and a changed fault wakes the
// held syncs.
std::condition_variable gateChanged;
std::thread::id setter;
int heldSyncs = 0;
/// The thread that made the file system, as a frame's thread makes the store, and its syncs and truncations.
std::thread::id owner;
std::atomic<int> ownerDiskWaits = 0;

void countOwnerDiskWait() {
    if (std::this_thread::get_id() == owner) ++ownerDiskWaits;
}

/// Our file header, followed in the same block by the real file system's file.
struct FaultFile {
    // Must stay the first member: SQLite passes a pointer to this base, and inner() casts it back
    // to the whole FaultFile.
    sqlite3_file base;
    sqlite3_file* inner;
};

sqlite3_file* inner(sqlite3_file* file) {
    return reinterpret_cast<FaultFile*>(file)->inner;
}

int closeFile(sqlite3_file* f) {
    return inner(f)->pMethods->xClose(inner(f));
}
int readFile(sqlite3_file* f, void* data, int size, sqlite3_int64 offset) {
    return inner(f)->pMethods->xRead(inner(f), data, size, offset);
}
int writeFile(sqlite3_file* f, const void* data, int size, sqlite3_int64 offset) {
    // Hits whichever file is written, WAL and journals included, because only openFile looks at
    // the kind of file.
    if (current == Fault::FailWrites) return SQLITE_FULL;
    return inner(f)->pMethods->xWrite(inner(f), data, size, offset);
}
int truncateFile(sqlite3_file* f, sqlite3_int64 size) {
    countOwnerDiskWait();
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int syncFile(sqlite3_file* f, int flags) {
    countOwnerDiskWait();
    std::unique_lock lock(gateMutex);
    if (current == Fault::HoldOtherThreadsSyncs && std::this_thread::get_id() != setter) {
        ++heldSyncs;
        gateChanged.notify_all();
        gateChanged.wait(lock, [] { return current != Fault::HoldOtherThreadsSyncs; });
        --heldSyncs;
    }
    // Released before the real sync, which may be slow: set() and other threads' syncs need the
    // same mutex.
    lock.unlock();
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int lockFile(sqlite3_file* f, int level) {
    return inner(f)->pMethods->xLock(inner(f), level);
}
int unlockFile(sqlite3_file* f, int level) {
    return inner(f)->pMethods->xUnlock(inner(f), level);
}
int checkReservedLock(sqlite3_file* f, int* out) {
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int sectorSize(sqlite3_file* f) {
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int deviceCharacteristics(sqlite3_file* f) {
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
}
int shmLock(sqlite3_file* f, int offset, int count, int flags) {
    return inner(f)->pMethods->xShmLock(inner(f), offset, count, flags);
}
void shmBarrier(sqlite3_file* f) {
    inner(f)->pMethods->xShmBarrier(inner(f));
}
int shmUnmap(sqlite3_file* f, int deleteFlag) {
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}
int fetch(sqlite3_file* f, sqlite3_int64 offset, int size, void** out) {
    return inner(f)->pMethods->xFetch(inner(f), offset, size, out);
}
int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* data) {
    return inner(f)->pMethods->xUnfetch(inner(f), offset, data);
}

// The entries are positional and must keep the field order of sqlite3_io_methods. Version 3 is
// what lets SQLite use the shared-memory calls and the fetch pair at the end.
const sqlite3_io_methods methods = {
    3,
    closeFile,
    readFile,
    writeFile,
    truncateFile,
    syncFile,
    fileSize,
    lockFile,
    unlockFile,
    checkReservedLock,
    fileControl,
    sectorSize,
    deviceCharacteristics,
    shmMap,
    shmLock,
    shmBarrier,
    shmUnmap,
    fetch,
    unfetch,
};

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<FaultFile*>(file);
    // SQLite calls xClose even after a failed open unless this is null, so it is cleared before
    // the early return below.
    wrapper->base.pMethods = nullptr;
    wrapper->inner = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    if ((flags & SQLITE_OPEN_MAIN_DB) != 0) {
        if (current == Fault::FailOpen) return SQLITE_CANTOPEN;
        if (current == Fault::ReadOnly) {
            // For example, read-write, create and main database (0x106) become read-only and main
            // database (0x101).
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
    }
    const int rc = real->xOpen(real, name, wrapper->inner, flags, outFlags);
    // Follows the real file rather than `rc`: if a failed open still left methods behind, SQLite
    // must close the file through the wrapper.
    if (wrapper->inner->pMethods != nullptr) wrapper->base.pMethods = &methods;
    return rc;
}

}  // namespace

FaultVfs::FaultVfs() {
    real = sqlite3_vfs_find(nullptr);
    if (real == nullptr || real->iVersion < 1) throw std::runtime_error("no SQLite file system to wrap");
    faulty = *real;
    faulty.zName = "tarmac-fault";
    // SQLite allocates this many bytes per file, so it must cover our header and the real file
    // placed right behind it.
    faulty.szOsFile = static_cast<int>(sizeof(FaultFile)) + real->szOsFile;
    faulty.xOpen = openFile;
    current = Fault::None;
    // The owner and its count are set before registration, after which SQLite may call in from
    // other threads.
    owner = std::this_thread::get_id();
    ownerDiskWaits = 0;
    sqlite3_vfs_register(&faulty, 1);
}

FaultVfs::~FaultVfs() {
    set(Fault::None);
    // Comes after the fault is lifted, so that no thread stays blocked in syncFile.
    sqlite3_vfs_unregister(&faulty);
}

void FaultVfs::set(Fault fault) {
    {
        std::lock_guard lock(gateMutex);
        current = fault;
        setter = std::this_thread::get_id();
    }
    gateChanged.notify_all();
}

int FaultVfs::ownSyncsAndTruncations() const {
    return ownerDiskWaits;
}

// Returns at once if a sync is already held; with no sync to hold, it waits without a time limit.
void FaultVfs::waitForHeldSync() {
    std::unique_lock lock(gateMutex);
    gateChanged.wait(lock, [] { return heldSyncs > 0; });
}

}  // namespace tarmac::test
