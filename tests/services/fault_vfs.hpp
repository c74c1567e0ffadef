#pragma once
/// Faults of the file system under SQLite, for the store's failure paths. The tests run as any user, root
/// included, so a read-only file or a full disk cannot be made with permissions.

namespace tarmac::test {

enum class Fault {
    None,
    /// Every write to a file fails as on a full disk.
    FailWrites,
    /// The main database file opens read-only, as a file without write permission does.
    ReadOnly,
    /// The main database file cannot be opened at all.
    FailOpen,
    /// Syncs made on any thread but the one that set the fault wait until the fault changes: a background
    /// checkpoint stays in progress for as long as the test likes.
    HoldOtherThreadsSyncs,
};

/// While it lives, SQLite's default file system passes through it to the real one and injects `fault`.
/// Connections opened under it must be closed before it goes.
class FaultVfs {
public:
    FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;
    ~FaultVfs();

    /// Changing the fault releases held syncs.
    void set(Fault fault);
    /// Blocks until some other thread's sync is held by `Fault::HoldOtherThreadsSyncs`.
    void waitForHeldSync();
    /// Syncs and truncations of files so far on the thread that made this file system: the waits for the
    /// disk that a frame's writes would make on the game's thread.
    int ownSyncsAndTruncations() const;
};

}  // namespace tarmac::test
