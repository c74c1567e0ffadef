#pragma once
/// The saved store: a SQLite file with one table `prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)`.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/services/diagnostics.hpp"
#include "host/services.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace tarmac {

/// Reads come from an in-memory copy; every write is committed at once in WAL mode with synchronous=NORMAL,
/// which survives a crash of the game (not a power cut before the next checkpoint).
///
/// SQLite's automatic checkpoint is off, so no write ever pays for one. A write that leaves the WAL past
/// `kCheckpointFrames` asks a thread of the store's own to checkpoint it; once all of it is in the main file
/// that thread also starts the WAL over, so that the sync this needs is not made by a write. The engine calls
/// `checkpoint()` at each scene load, which also truncates the WAL. A write that fails is reported once per
/// run of failures, the value stays in memory, and every key still unsaved is written again with the next
/// write.
class SqlitePrefsStore final : public PrefsStore {
public:
    /// WAL frames (a 4 KB page each) past which a write asks for a checkpoint in the background. The WAL file
    /// keeps the size it reached until a scene load truncates it: about `kWalLimitBytes`, more when writes
    /// come while a checkpoint copies. Writes that follow one another with no pause at all keep it from
    /// starting over, since it can only once a checkpoint has caught up with them.
    static constexpr int kCheckpointFrames = 512;
    static constexpr std::int64_t kWalLimitBytes = std::int64_t{kCheckpointFrames} * 4096;

    /// Opens or creates the store at `path` (`:memory:` for one that lives only as long as the object). Never
    /// fails and never throws: a file that is not a valid store is moved aside to `asidePath()` and replaced
    /// by a fresh one; a file that cannot be used at all (no permission, a folder) is left alone and the
    /// store keeps values in memory only. A file that cannot be opened for a passing cause (a full disk, a
    /// lock held by another program) is tried again at each write until it opens; then its values come back,
    /// under the ones written meanwhile. Each case is reported in one line. `diagnostics` must outlive the
    /// store.
    static std::unique_ptr<SqlitePrefsStore> open(const std::string& path, Diagnostics& diagnostics);

    /// `$XDG_DATA_HOME/tarmac/prefs.sqlite3`, else `~/.local/share/tarmac/prefs.sqlite3`; creates the folder.
    /// Gives `:memory:` after reporting a line when there is no home folder or the folder cannot be created.
    static std::string defaultPath(Diagnostics& diagnostics);

    /// Where an invalid store at `path` goes: `<path>.corrupt-YYYYmmdd-HHMMSS` in local time, with `-2`, `-3`
    /// ... appended while that name is taken.
    static std::string asidePath(const std::string& path, std::time_t when);

    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;
    /// Makes a last attempt at keys still unsaved, and reports them if that fails too.
    ~SqlitePrefsStore() override;

    std::int32_t getInt(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    /// Every key and its value, in key order: the progress a recording starts from.
    std::vector<std::pair<std::string, std::int32_t>> entries() const;

    /// Copies committed writes from the WAL into the main file and truncates the WAL; at scene loads, where a
    /// pause costs nothing.
    void checkpoint();
    /// Blocks until the background checkpoint that writes asked for, if any, has finished.
    void waitForCheckpoint();
    /// True while a background checkpoint is asked for or copying: lets a benchmark time writes made
    /// meanwhile.
    bool checkpointInProgress() const;

    /// False when the file is not in use (yet) and values live in memory only.
    bool persistent() const { return db_ != nullptr; }
    /// Keys whose last write failed and that wait for the next write.
    std::size_t unsavedCount() const { return unsaved_.size(); }
    const std::string& path() const { return path_; }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Values = std::unordered_map<std::string, std::int32_t, KeyHash, std::equal_to<>>;

    SqlitePrefsStore(std::string path, Diagnostics& diagnostics)
        : path_(std::move(path)), diagnostics_(diagnostics) {}

    using Rows = std::vector<std::pair<std::string, std::int32_t>>;
    /// Takes an opened file into use (owning `db` and `upsert`); its values go under those already in memory.
    void adopt(sqlite3* db, sqlite3_stmt* upsert, Rows& rows);
    /// Tries again to open a file that failed for a passing cause; true once it is in use.
    bool retryOpen();
    static int walCommitted(void* store, sqlite3* db, const char* name, int frames);
    /// Asks the checkpointer thread for a pass, starting it first; false when no thread can be started.
    bool checkpointInBackground();
    void runCheckpointer();
    /// Stops the checkpointer and closes its connection; a later request starts a fresh one.
    void stopCheckpointer();
    /// Reports a background checkpoint that failed, on the game's thread.
    void reportBackgroundFailure();
    bool upsert(const std::string& key, std::int32_t value);
    /// Writes every unsaved key in one transaction.
    bool saveUnsaved();
    void noteError(int rc);
    void reportWriteFailure();
    /// A write found the file damaged: it goes aside like an invalid file at open, and the fresh store gets
    /// every value in memory.
    void replaceDamagedFile();

    std::string path_;
    Diagnostics& diagnostics_;
    Values values_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    /// Keys of `values_` (which never loses a key, so the pointers stay valid) not yet in the file. A run of
    /// failures lasts while it is not empty, and is reported when it starts.
    std::vector<const std::string*> unsaved_;
    int lastErrorCode_ = 0;
    std::string lastError_;
    bool checkpointFailing_ = false;
    /// The file failed to open for a passing cause and is tried again at each write.
    bool openPending_ = false;

    /// The background checkpointer: a connection of its own on a thread started at the first request. A
    /// write asks for a checkpoint with atomics and the semaphore only, so a frame never waits for a lock
    /// that the checkpointer's thread holds (it may be preempted while holding one).
    std::thread checkpointer_;
    std::counting_semaphore<> checkpointWake_{0};
    std::atomic<bool> checkpointAsked_ = false;
    std::atomic<bool> checkpointRunning_ = false;
    std::atomic<bool> checkpointerStop_ = false;
    /// Set once `backgroundError_` holds a failure, so that writes look at it without the lock.
    std::atomic<bool> backgroundFailed_ = false;
    /// Guards `backgroundError_`, and the end of a checkpoint for `waitForCheckpoint()`.
    std::mutex checkpointMutex_;
    std::condition_variable checkpointIdle_;
    /// Set by the checkpointer when a checkpoint failed, reported by the next write.
    std::string backgroundError_;
    /// WAL frames at the last request, so that a WAL that cannot shrink (a reader holds it) asks again only
    /// after it has grown by another `kCheckpointFrames`.
    int framesAsked_ = 0;
};

}  // namespace tarmac
