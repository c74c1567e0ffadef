#include "engine/services/sqlite_prefs_store.hpp"

#include <pwd.h>
#include <sqlite3.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace tarmac {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kNotSaved = "progress of this launch will not be saved";
/// A second copy of the game, or the store's checkpointer starting the WAL over, may hold the write lock for
/// a moment; waiting longer would stall a frame.
constexpr int kBusyTimeoutMs = 50;
/// The wait for a held lock goes in steps this short: SQLite's own handler sleeps a whole millisecond first.
constexpr auto kBusyStep = std::chrono::microseconds(50);
constexpr std::size_t kMaxKeyShown = 40;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/// Why a file could not become the store. `NotAStore` files are moved aside; `Unusable` ones are left alone,
/// since nothing says their content is bad (no permission, a folder); `Passing` ones are left alone and tried
/// again (a full disk, a lock held by another program).
enum class Verdict { NotAStore, Unusable, Passing };
/// Smaller than SQLite's smallest page: no store is this short, though SQLite reads such a file as empty.
constexpr std::uintmax_t kShortestStore = 512;

struct Problem {
    Verdict verdict;
    std::string reason;
};

using Rows = std::vector<std::pair<std::string, std::int32_t>>;

struct Opened {
    Db db;
    Statement upsert;
    Rows rows;
};

/// True for the errors that say the file's content is bad, as opposed to its access.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

/// SQLite's message, except for passing causes, whose messages mislead: a full disk often reads "disk I/O
/// error".
Problem sqliteProblem(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    const int system = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (primary == SQLITE_FULL || (primary == SQLITE_IOERR && (system == ENOSPC || system == EDQUOT)))
        return {Verdict::Passing, "the disk is full"};
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return {Verdict::Passing, "another program holds it"};
    const Verdict verdict = isDamage(rc) ? Verdict::NotAStore : Verdict::Unusable;
    return {verdict, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

std::optional<Problem> run(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return sqliteProblem(db, rc);
    return std::nullopt;
}

std::optional<Problem> prepare(sqlite3* db, const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    if (rc != SQLITE_OK) return sqliteProblem(db, rc);
    return std::nullopt;
}

bool sameName(const unsigned char* text, const char* expected) {
    return text != nullptr && strcasecmp(reinterpret_cast<const char*>(text), expected) == 0;
}

/// Waits for a lock held by another connection in short steps, for about `kBusyTimeoutMs` at most.
int waitBriefly(void*, int tries) {
    if (tries * kBusyStep.count() >= kBusyTimeoutMs * 1000) return 0;
    std::this_thread::sleep_for(kBusyStep);
    return 1;
}

/// The store file may come from anywhere, so it gets SQLite's settings for untrusted databases; a valid store
/// needs no triggers or views.
void configure(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, &waitBriefly, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
}

/// Writes the first frame of a WAL that is all in the main file, which starts it over there: the sync of the
/// WAL's new header, which the first write after a start-over makes, then falls here and not on a frame's
/// write. The frame is page 1 as it is, its user_version written back unchanged. Gives up at once while
/// another connection writes; that write starts the WAL over itself.
void startWalOver(sqlite3* db) {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    bool ok = false;
    {
        Statement read;
        if (!prepare(db, "PRAGMA user_version", read) && sqlite3_step(read.get()) == SQLITE_ROW) {
            const std::string write =
                "PRAGMA user_version = " + std::to_string(sqlite3_column_int(read.get(), 0));
            read.reset();
            ok = sqlite3_exec(db, write.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        }
    }
    if (!ok || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::optional<Problem> checkIntegrity(sqlite3* db) {
    Statement check;
    if (auto problem = prepare(db, "PRAGMA integrity_check(1)", check)) return problem;
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return sqliteProblem(db, rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
    const auto* verdict = sqlite3_column_text(check.get(), 0);
    if (!sameName(verdict, "ok")) {
        return Problem{
            Verdict::NotAStore,
            "damaged: " + printable(verdict != nullptr ? reinterpret_cast<const char*>(verdict) : "")};
    }
    return std::nullopt;
}

/// Sets `hasPrefs` when the prefs table is there; a file with neither prefs nor other tables is a fresh
/// store.
std::optional<Problem> checkTables(sqlite3* db, bool& hasPrefs) {
    Statement tables;
    if (auto problem =
            prepare(db, R"(SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\_%' ESCAPE '\')",
                    tables)) {
        return problem;
    }
    hasPrefs = false;
    bool hasOthers = false;
    int rc;
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
        if (sameName(sqlite3_column_text(tables.get(), 1), "prefs")) {
            if (!sameName(sqlite3_column_text(tables.get(), 0), "table")) {
                return Problem{Verdict::NotAStore, "its prefs entry is not a table"};
            }
            hasPrefs = true;
        } else {
            hasOthers = true;
        }
    }
    if (rc != SQLITE_DONE) return sqliteProblem(db, rc);
    if (!hasPrefs && hasOthers)
        return Problem{Verdict::NotAStore, "it holds other tables and no prefs table"};
    return std::nullopt;
}

std::optional<Problem> checkColumns(sqlite3* db) {
    const Problem wrongShape{Verdict::NotAStore,
                             "its prefs table is not (key TEXT PRIMARY KEY, value INTEGER NOT NULL)"};
    Statement columns;
    if (auto problem = prepare(db, "PRAGMA main.table_xinfo(prefs)", columns)) return problem;
    // Columns of table_xinfo: cid, name, type, notnull, dflt_value, pk, hidden.
    int count = 0;
    bool keyOk = false;
    bool valueOk = false;
    int rc;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        ++count;
        const auto* name = sqlite3_column_text(columns.get(), 1);
        const auto* type = sqlite3_column_text(columns.get(), 2);
        const int notNull = sqlite3_column_int(columns.get(), 3);
        const int primaryKey = sqlite3_column_int(columns.get(), 5);
        const int hidden = sqlite3_column_int(columns.get(), 6);
        if (hidden != 0) continue;
        if (sameName(name, "key")) keyOk = sameName(type, "TEXT") && primaryKey == 1;
        if (sameName(name, "value")) valueOk = sameName(type, "INTEGER") && notNull == 1 && primaryKey == 0;
    }
    if (rc != SQLITE_DONE) return sqliteProblem(db, rc);
    if (count != 2 || !keyOk || !valueOk) return wrongShape;
    // Keys are case-sensitive: a NOCASE key column would merge "Coins" and "coins".
    const char* collation = nullptr;
    rc = sqlite3_table_column_metadata(db, "main", "prefs", "key", nullptr, &collation, nullptr, nullptr,
                                       nullptr);
    if (rc != SQLITE_OK) return sqliteProblem(db, rc);
    if (collation == nullptr || strcasecmp(collation, "BINARY") != 0) return wrongShape;
    return std::nullopt;
}

std::optional<Problem> readRows(sqlite3* db, Rows& rows) {
    Statement select;
    if (auto problem = prepare(db, "SELECT key, value FROM prefs", select)) return problem;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) {
            return Problem{Verdict::NotAStore, "its prefs table holds a key that is not text"};
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        std::string key(text, static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
        if (sqlite3_column_type(select.get(), 1) != SQLITE_INTEGER) {
            return Problem{Verdict::NotAStore, "key \"" + printable(key, kMaxKeyShown) +
                                                   "\" holds a value that is not an integer"};
        }
        const sqlite3_int64 value = sqlite3_column_int64(select.get(), 1);
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return Problem{Verdict::NotAStore,
                           "key \"" + printable(key, kMaxKeyShown) + "\" holds a value beyond 32 bits"};
        }
        rows.emplace_back(std::move(key), static_cast<std::int32_t>(value));
    }
    if (rc != SQLITE_DONE) return sqliteProblem(db, rc);
    return std::nullopt;
}

/// Opens `path`, checks that it is a store (or empty) and reads it. Changes nothing in the file before it has
/// passed, so a file that fails is moved aside as it was.
/// What SQLite would take without a word: a file too short to be a database, which it reads as empty, and one
/// whose header says a later SQLite must write it, which it reads but never lets us save to.
std::optional<Problem> checkHeader(const std::string& path) {
    std::error_code noSize;
    const auto size = fs::file_size(path, noSize);
    if (noSize || size == 0) return std::nullopt;
    if (size < kShortestStore)
        return Problem{Verdict::NotAStore,
                       "it is " + std::to_string(size) + " bytes long, shorter than any store"};
    std::array<char, 20> header{};
    std::ifstream(path, std::ios::binary).read(header.data(), header.size());
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    constexpr std::size_t kWriteVersion = 18;
    const auto writeVersion = static_cast<unsigned char>(header[kWriteVersion]);
    if (std::string_view(header.data(), kMagic.size()) == kMagic && writeVersion > 2)
        return Problem{Verdict::NotAStore, "its header asks for a file format version " +
                                               std::to_string(writeVersion) + " that cannot be written"};
    return std::nullopt;
}

std::optional<Problem> openStore(const std::string& path, Opened& opened) {
    if (auto problem = checkHeader(path)) return problem;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    opened.db.reset(raw);
    if (rc != SQLITE_OK) return sqliteProblem(raw, rc);
    sqlite3* db = raw;
    configure(db);

    bool hasPrefs = false;
    if (auto problem = checkIntegrity(db)) return problem;
    if (auto problem = checkTables(db, hasPrefs)) return problem;
    if (hasPrefs) {
        if (auto problem = checkColumns(db)) return problem;
        if (auto problem = readRows(db, opened.rows)) return problem;
    }
    // A read-only file cannot switch to WAL; its writes then fail and are reported as such.
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (auto problem = run(db, "PRAGMA synchronous = NORMAL")) return problem;
    if (auto problem = run(db, "PRAGMA wal_autocheckpoint = 0")) return problem;
    if (!hasPrefs) {
        if (auto problem = run(db, kCreateTable)) return problem;
    }
    return prepare(db, kUpsert, opened.upsert);
}

bool exists(const fs::path& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

/// Moves the file aside with its journals, which may hold its latest data; one that cannot be moved stops the
/// move, so that nothing of the old file is lost.
std::optional<std::string> moveAside(const std::string& path, const std::string& aside) {
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) return error.message();
    for (const char* journal : {"-wal", "-journal"}) {
        if (!exists(path + journal)) continue;
        fs::rename(path + journal, aside + journal, error);
        if (error) return "its " + std::string(journal + 1) + " file stayed: " + error.message();
    }
    fs::remove(path + "-shm", error);
    return std::nullopt;
}

/// Moves the invalid store at `path` aside and opens a fresh one in its place, reporting either in one line.
bool replaceInvalid(const std::string& path, const std::string& reason, Diagnostics& diagnostics,
                    Opened& opened) {
    const std::string what = "prefs: " + path + " is not a valid store (" + reason + ")";
    const std::string aside = SqlitePrefsStore::asidePath(path, std::time(nullptr));
    if (auto error = moveAside(path, aside)) {
        diagnostics.error(what + " and could not be moved aside (" + *error + "); " + kNotSaved);
        return false;
    }
    if (auto problem = openStore(path, opened)) {
        diagnostics.error(what + "; moved it to " + aside + " but cannot start a fresh store (" +
                          problem->reason + "); " + kNotSaved);
        return false;
    }
    diagnostics.error(what + "; moved it to " + aside + " and started a fresh store");
    return true;
}

const char* homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return nullptr;
}

}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::open(const std::string& path, Diagnostics& diagnostics) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path, diagnostics));
    Opened opened;
    if (const auto problem = openStore(path, opened)) {
        opened = {};
        if (problem->verdict == Verdict::Passing && path != ":memory:") {
            store->openPending_ = true;
            store->lastError_ = problem->reason;
            diagnostics.error("prefs: cannot open " + path + " (" + problem->reason +
                              "); keeping values in memory and trying again at the next write");
            return store;
        }
        if (problem->verdict != Verdict::NotAStore || path == ":memory:") {
            diagnostics.error("prefs: cannot use " + path + " (" + problem->reason + "); " + kNotSaved);
            return store;
        }
        if (!replaceInvalid(path, problem->reason, diagnostics, opened)) return store;
    }
    store->adopt(opened.db.release(), opened.upsert.release(), opened.rows);
    return store;
}

void SqlitePrefsStore::adopt(sqlite3* db, sqlite3_stmt* upsert, Rows& rows) {
    db_ = db;
    upsert_ = upsert;
    sqlite3_wal_hook(db_, &SqlitePrefsStore::walCommitted, this);
    values_.reserve(values_.size() + rows.size());
    // A key written while the file could not be opened is newer than the file's.
    for (auto& [key, value] : rows)
        values_.emplace(std::move(key), value);
}

bool SqlitePrefsStore::retryOpen() {
    Opened opened;
    const auto problem = openStore(path_, opened);
    if (problem && problem->verdict == Verdict::Passing) return false;
    openPending_ = false;
    if (problem) {
        opened = {};
        if (problem->verdict == Verdict::Unusable) {
            diagnostics_.error("prefs: cannot use " + path_ + " (" + problem->reason + "); " + kNotSaved);
            return false;
        }
        if (!replaceInvalid(path_, problem->reason, diagnostics_, opened)) return false;
        // The fresh file holds nothing, so every value in memory goes into it.
        unsaved_.clear();
        for (const auto& entry : values_)
            unsaved_.push_back(&entry.first);
    }
    adopt(opened.db.release(), opened.upsert.release(), opened.rows);
    return true;
}

std::string SqlitePrefsStore::defaultPath(Diagnostics& diagnostics) {
    fs::path base;
    // Relative values of XDG_DATA_HOME are invalid and are ignored.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && dataHome[0] == '/') {
        base = dataHome;
    } else if (const char* home = homeFolder()) {
        base = fs::path(home) / ".local" / "share";
    } else {
        diagnostics.error(std::string("prefs: there is no home folder for the saved store; ") + kNotSaved);
        return ":memory:";
    }
    const fs::path folder = base / "tarmac";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        diagnostics.error("prefs: cannot create " + folder.string() + " (" + error.message() + "); " +
                          kNotSaved);
        return ":memory:";
    }
    return (folder / "prefs.sqlite3").string();
}

std::string SqlitePrefsStore::asidePath(const std::string& path, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".corrupt-" + stamp;
    std::string candidate = base;
    for (int counter = 2; exists(candidate); ++counter)
        candidate = base + "-" + std::to_string(counter);
    return candidate;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    stopCheckpointer();
    if (!unsaved_.empty() && !((db_ != nullptr || (openPending_ && retryOpen())) && saveUnsaved())) {
        diagnostics_.error("prefs: " + std::to_string(unsaved_.size()) + " values were not saved to " +
                           path_ + " (" + lastError_ + ")");
    }
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

std::int32_t SqlitePrefsStore::getInt(std::string_view key) const {
    const auto found = values_.find(key);
    return found != values_.end() ? found->second : 0;
}

void SqlitePrefsStore::setInt(std::string_view key, std::int32_t value) {
    auto found = values_.find(key);
    if (found == values_.end()) {
        found = values_.emplace(std::string(key), value).first;
    } else {
        found->second = value;
    }
    const std::string* stored = &found->first;
    if (db_ == nullptr) {
        if (!openPending_) return;
        if (std::find(unsaved_.begin(), unsaved_.end(), stored) == unsaved_.end()) unsaved_.push_back(stored);
        if (!retryOpen()) return;
        const std::size_t count = unsaved_.size();
        if (saveUnsaved()) {
            diagnostics_.warning("prefs: saving to " + path_ + " works again; wrote " +
                                 std::to_string(count) + " waiting values");
        } else {
            reportWriteFailure();
        }
        return;
    }
    reportBackgroundFailure();
    const bool wasFailing = !unsaved_.empty();
    if (!wasFailing) {
        if (upsert(*stored, value)) return;
        unsaved_.push_back(stored);
    } else {
        if (std::find(unsaved_.begin(), unsaved_.end(), stored) == unsaved_.end()) unsaved_.push_back(stored);
        const std::size_t count = unsaved_.size();
        if (saveUnsaved()) {
            diagnostics_.warning("prefs: saving to " + path_ + " works again; wrote " +
                                 std::to_string(count) + " waiting values");
            return;
        }
    }
    if (isDamage(lastErrorCode_)) {
        replaceDamagedFile();
    } else if (!wasFailing) {
        reportWriteFailure();
    }
}

void SqlitePrefsStore::checkpoint() {
    if (db_ == nullptr) return;
    waitForCheckpoint();
    reportBackgroundFailure();
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) startWalOver(db_);
    // Another copy of the game reading the file keeps the WAL for now; the next load tries again.
    const bool failed = rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY;
    if (failed && !checkpointFailing_) {
        diagnostics_.warning("prefs: checkpoint of " + path_ + " failed (" + sqliteProblem(db_, rc).reason +
                             "); saved values stay in its WAL file");
    }
    checkpointFailing_ = failed;
}

void SqlitePrefsStore::waitForCheckpoint() {
    std::unique_lock lock(checkpointMutex_);
    checkpointIdle_.wait(lock, [this] { return !checkpointAsked_ && !checkpointRunning_; });
}

bool SqlitePrefsStore::checkpointInProgress() const {
    return checkpointAsked_ || checkpointRunning_;
}

int SqlitePrefsStore::walCommitted(void* store, sqlite3* db, const char*, int frames) {
    auto& self = *static_cast<SqlitePrefsStore*>(store);
    // The WAL started over since the last request.
    if (frames < self.framesAsked_) self.framesAsked_ = 0;
    if (frames >= self.framesAsked_ + kCheckpointFrames) {
        self.framesAsked_ = frames;
        // Where no thread can be started (the web build has none), this write pays for the checkpoint.
        if (!self.checkpointInBackground())
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    return SQLITE_OK;
}

bool SqlitePrefsStore::checkpointInBackground() {
    // Only the game's thread starts and stops the checkpointer.
    if (!checkpointer_.joinable()) {
        try {
            checkpointer_ = std::thread([this] { runCheckpointer(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    checkpointAsked_ = true;
    checkpointWake_.release();
    return true;
}

/// A PASSIVE checkpoint on a connection of its own never takes the write lock, so the game's writes go on
/// while it copies and syncs.
void SqlitePrefsStore::runCheckpointer() {
    Db db;
    for (;;) {
        checkpointWake_.acquire();
        if (checkpointerStop_) break;
        // Running before the request is taken: `waitForCheckpoint()` never sees neither while one is owed.
        checkpointRunning_ = true;
        std::string error;
        if (checkpointAsked_.exchange(false)) {
            if (!db) {
                sqlite3* raw = nullptr;
                const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
                db.reset(raw);
                // A connection opens the WAL at its first read, and until then has nothing to checkpoint.
                if (rc == SQLITE_OK) {
                    configure(db.get());
                    // Its one write, which starts the WAL over, never waits for the game's.
                    sqlite3_busy_handler(db.get(), nullptr, nullptr);
                    sqlite3_exec(db.get(), "PRAGMA synchronous = NORMAL; SELECT 1 FROM sqlite_schema LIMIT 1",
                                 nullptr, nullptr, nullptr);
                }
            }
            // The WAL can start over only once every frame of it is in the main file, and writes made during
            // a pass are copied only by the next one. So the round ends with a pass that finds nothing new to
            // copy: either all is copied, and this thread starts the WAL over, or another program reads old
            // frames and the WAL must wait for it.
            int frames = 0, copied = 0, copiedBefore = -1;
            for (;;) {
                const int rc =
                    sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
                if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
                    error = sqliteProblem(db.get(), rc).reason;
                    db.reset();
                    break;
                }
                if (rc != SQLITE_OK || copied == copiedBefore) break;
                copiedBefore = copied;
            }
            if (db && frames > 0 && copied == frames) startWalOver(db.get());
        }
        {
            std::lock_guard lock(checkpointMutex_);
            checkpointRunning_ = false;
            if (!error.empty()) {
                backgroundError_ = std::move(error);
                backgroundFailed_ = true;
            }
        }
        checkpointIdle_.notify_all();
    }
}

void SqlitePrefsStore::stopCheckpointer() {
    if (!checkpointer_.joinable()) return;
    checkpointerStop_ = true;
    checkpointWake_.release();
    checkpointer_.join();
    checkpointer_ = {};
    checkpointerStop_ = false;
    checkpointAsked_ = false;
    // Wake-ups the stopped thread never took would start the next one's loop for nothing.
    while (checkpointWake_.try_acquire()) {
    }
}

void SqlitePrefsStore::reportBackgroundFailure() {
    if (!backgroundFailed_) return;
    std::string error;
    {
        std::lock_guard lock(checkpointMutex_);
        error = std::move(backgroundError_);
        backgroundError_.clear();
        backgroundFailed_ = false;
    }
    if (!checkpointFailing_) {
        diagnostics_.warning("prefs: checkpoint of " + path_ + " failed (" + error +
                             "); saved values stay in its WAL file");
    }
    checkpointFailing_ = true;
}

void SqlitePrefsStore::reportWriteFailure() {
    diagnostics_.error("prefs: cannot save to " + path_ + " (" + lastError_ +
                       "); keeping values in memory and trying again at the next write");
}

void SqlitePrefsStore::replaceDamagedFile() {
    // The checkpointer's connection would go on with the file moved aside.
    stopCheckpointer();
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
    upsert_ = nullptr;
    db_ = nullptr;
    unsaved_.clear();
    Opened opened;
    if (!replaceInvalid(path_, "a write found it damaged: " + lastError_, diagnostics_, opened)) return;
    adopt(opened.db.release(), opened.upsert.release(), opened.rows);
    // Memory holds every value read from the old file and written since, so the fresh file loses nothing.
    for (const auto& entry : values_)
        unsaved_.push_back(&entry.first);
    if (!saveUnsaved()) reportWriteFailure();
}

bool SqlitePrefsStore::upsert(const std::string& key, std::int32_t value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    const int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) noteError(rc);
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE;
}

void SqlitePrefsStore::noteError(int rc) {
    lastErrorCode_ = rc;
    lastError_ = sqliteProblem(db_, rc).reason;
}

bool SqlitePrefsStore::saveUnsaved() {
    const auto exec = [this](const char* sql) {
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) noteError(rc);
        return rc == SQLITE_OK;
    };
    bool ok = exec("BEGIN IMMEDIATE");
    for (const std::string* key : unsaved_)
        ok = ok && upsert(*key, values_.find(*key)->second);
    ok = ok && exec("COMMIT");
    if (!ok) {
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    unsaved_.clear();
    return true;
}

std::vector<std::pair<std::string, std::int32_t>> SqlitePrefsStore::entries() const {
    std::vector<std::pair<std::string, std::int32_t>> out(values_.begin(), values_.end());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace tarmac
