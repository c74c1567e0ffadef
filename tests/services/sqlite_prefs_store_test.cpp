#include "engine/services/sqlite_prefs_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fault_vfs.hpp"
#include "small_disk.hpp"
#include "tests/support/heap_counter.hpp"
#include "tests/support/temp_dir.hpp"

namespace tarmac {
namespace {

namespace fs = std::filesystem;
using test::Fault;

/// The WAL file's layout for the store's 4 KB pages.
constexpr std::uintmax_t kWalHeaderBytes = 32;
constexpr std::uintmax_t kWalFrameBytes = 24 + 4096;
/// A WAL that started over a moment ago holds no more frames than this.
constexpr int kFramesOfAFewWrites = 4;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Runs SQL on the file through a connection of its own, as another program would.
void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

/// The value of `key` as another connection reads it from the file, or nothing when there is none.
std::optional<std::int64_t> valueInFile(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::int64_t> value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int64(select, 0);
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return value;
}

/// Frames in the WAL since it last started over, as another connection reads them.
int framesInWal(const std::string& path) {
    sqlite3* db = nullptr;
    int frames = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(db, "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr);
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, nullptr);
    }
    sqlite3_close(db);
    return frames;
}

std::vector<fs::path> asideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

class PrefsStoreFile : public ::testing::Test {
protected:
    std::unique_ptr<SqlitePrefsStore> open() { return SqlitePrefsStore::open(path, diagnostics); }

    test::TempDir dir;
    std::string path = dir.file("prefs.sqlite3");
    RecordingDiagnostics diagnostics;
};

TEST_F(PrefsStoreFile, ValuesSurviveReopening) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    {
        auto store = open();
        EXPECT_TRUE(store->persistent());
        store->setInt("Coins", 500);
        store->setInt("coins", 7);
        store->setInt("points", -140);
        store->setInt("BestDistance", kMax);
        store->setInt("lowest", kMin);
        store->setInt("", 3);
        store->setInt("Coins", 650);
        EXPECT_EQ(store->getInt("Coins"), 650);
    }
    auto store = open();
    EXPECT_EQ(store->getInt("Coins"), 650);
    EXPECT_EQ(store->getInt("coins"), 7);
    EXPECT_EQ(store->getInt("points"), -140);
    EXPECT_EQ(store->getInt("BestDistance"), kMax);
    EXPECT_EQ(store->getInt("lowest"), kMin);
    EXPECT_EQ(store->getInt(""), 3);
    EXPECT_EQ(store->getInt("gamecounter"), 0);
    EXPECT_TRUE(diagnostics.lines.empty());
}

TEST_F(PrefsStoreFile, EachWriteIsInTheFileAtOnce) {
    auto store = open();
    store->setInt("gamecounter", 1);
    EXPECT_EQ(valueInFile(path, "gamecounter"), 1);
    store->setInt("gamecounter", 2);
    EXPECT_EQ(valueInFile(path, "gamecounter"), 2);
}

TEST_F(PrefsStoreFile, WritesStayInTheWalUntilACheckpoint) {
    auto store = open();
    // Fewer frames than the store's own checkpoint waits for: no write pays for one.
    constexpr int kWrites = SqlitePrefsStore::kCheckpointFrames / 4;
    for (int i = 1; i <= kWrites; ++i)
        store->setInt("TotalDistance", i);
    const std::string copy = dir.file("main-file-only.sqlite3");

    fs::copy_file(path, copy);
    EXPECT_EQ(valueInFile(copy, "TotalDistance"), std::nullopt);

    // A scene load's checkpoint also cuts the WAL back to its header and the first frame, which starts it
    // over.
    store->checkpoint();
    EXPECT_EQ(fs::file_size(path + "-wal"), kWalHeaderBytes + kWalFrameBytes);
    fs::remove(copy);
    fs::copy_file(path, copy);
    EXPECT_EQ(valueInFile(copy, "TotalDistance"), kWrites);
}

TEST_F(PrefsStoreFile, InMemoryStoreTouchesNoFile) {
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    {
        auto store = SqlitePrefsStore::open(":memory:", diagnostics);
        store->setInt("Coins", 500);
        EXPECT_EQ(store->getInt("Coins"), 500);
        EXPECT_EQ(store->getInt("points"), 0);
        store->checkpoint();
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
    fs::current_path(before);
    EXPECT_TRUE(diagnostics.lines.empty());
}

TEST_F(PrefsStoreFile, KnownKeysAreReadAndWrittenWithoutAllocating) {
    auto store = open();
    store->setInt("Coins", 1);
    store->setInt("points", 1);
    const long before = test::allocationCount();
    std::int32_t sum = 0;
    for (std::int32_t i = 0; i < 100; ++i) {
        store->setInt("Coins", i);
        sum += store->getInt("Coins") + store->getInt("points") + store->getInt("never written");
    }
    EXPECT_EQ(test::allocationCount(), before);
    EXPECT_EQ(sum, 99 * 100 / 2 + 100);
}

struct InvalidFile {
    const char* name;
    std::function<void(const std::string& path)> make;
};

void randomBytes(const std::string& path) {
    std::mt19937 random(7);
    std::string bytes(4096, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    writeBytes(path, bytes);
}

/// The first page of the b-tree of `type` ("table" or "index") in the file.
std::size_t rootPage(const std::string& path, const std::string& type) {
    sqlite3* db = nullptr;
    sqlite3_stmt* root = nullptr;
    std::size_t page = 0;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string query = "SELECT rootpage FROM sqlite_schema WHERE type = '" + type + "'";
    EXPECT_EQ(sqlite3_prepare_v2(db, query.c_str(), -1, &root, nullptr), SQLITE_OK);
    if (sqlite3_step(root) == SQLITE_ROW) page = static_cast<std::size_t>(sqlite3_column_int(root, 0));
    sqlite3_finalize(root);
    sqlite3_close(db);
    EXPECT_GT(page, 0u);
    return page;
}

/// Overwrites the page (numbered from 1) in place, as a failing disk would.
void scribbleOverPage(const std::string& path, std::size_t page) {
    constexpr std::size_t kPageSize = 4096;
    std::string garbage(kPageSize, '\0');
    for (std::size_t i = 0; i < kPageSize; ++i)
        garbage[i] = static_cast<char>(i * 31 + 7);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>((page - 1) * kPageSize));
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

/// A store of 300 keys with the root page of its table or of its key index scribbled over.
void damagedStore(const std::string& path, const std::string& type) {
    std::string sql = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";
    for (int i = 0; i < 300; ++i) {
        sql += "INSERT INTO prefs VALUES('key" + std::to_string(i) + "', " + std::to_string(i) + ");";
    }
    runSql(path, sql);
    scribbleOverPage(path, rootPage(path, type));
}

/// A store whose key index no longer matches its table: the index entry of "Coins" reads "Coint".
void indexOutOfStep(const std::string& path) {
    runSql(path,
           "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO prefs "
           "VALUES('Coins', 1);");
    constexpr std::size_t kPageSize = 4096;
    const std::size_t page = rootPage(path, "index");
    std::string bytes = readBytes(path);
    const std::size_t at = bytes.find("Coins", (page - 1) * kPageSize);
    ASSERT_LT(at, page * kPageSize);
    bytes[at + 4] = 't';
    writeBytes(path, bytes);
}

const InvalidFile kInvalidFiles[] = {
    {"random bytes", randomBytes},
    {"one byte", [](const std::string& path) { writeBytes(path, "x"); }},
    {"a shorter header than a store has",
     [](const std::string& path) { writeBytes(path, "SQLite format 3"); }},
    {"a format that cannot be written",
     [](const std::string& path) {
         runSql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);");
         std::string bytes = readBytes(path);
         bytes[18] = '\xba';
         writeBytes(path, bytes);
     }},
    {"damaged table", [](const std::string& path) { damagedStore(path, "table"); }},
    {"damaged key index", [](const std::string& path) { damagedStore(path, "index"); }},
    {"key index out of step", indexOutOfStep},
    {"foreign SQLite file",
     [](const std::string& path) {
         runSql(path, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);");
     }},
    {"text value",
     [](const std::string& path) {
         runSql(path,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO prefs "
                "VALUES('Coins', 'lots');");
     }},
    {"value beyond 32 bits",
     [](const std::string& path) {
         runSql(path,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO prefs "
                "VALUES('Coins', 5000000000);");
     }},
    {"real values",
     [](const std::string& path) { runSql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value REAL);"); }},
    {"caseless keys",
     [](const std::string& path) {
         runSql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE NOCASE, value INTEGER NOT NULL);");
     }},
    {"prefs is a view",
     [](const std::string& path) {
         runSql(path, "CREATE VIEW prefs AS SELECT 'Coins' AS key, 1 AS value;");
     }},
};

TEST_F(PrefsStoreFile, InvalidFileIsMovedAsideAndReplacedByAFreshStore) {
    for (const InvalidFile& invalid : kInvalidFiles) {
        SCOPED_TRACE(invalid.name);
        test::TempDir caseDir;
        const std::string casePath = caseDir.file("prefs.sqlite3");
        invalid.make(casePath);
        const std::string original = readBytes(casePath);
        diagnostics.lines.clear();
        {
            auto store = SqlitePrefsStore::open(casePath, diagnostics);
            EXPECT_TRUE(store->persistent());
            EXPECT_EQ(store->getInt("Coins"), 0);
            store->setInt("Coins", 500);
        }
        const auto aside = asideFiles(caseDir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0].string()), original);
        ASSERT_EQ(diagnostics.lines.size(), 1u);
        EXPECT_EQ(diagnostics.lines[0].severity, DiagnosticSeverity::Error);
        EXPECT_NE(diagnostics.lines[0].text.find(casePath), std::string::npos) << diagnostics.lines[0].text;
        EXPECT_NE(diagnostics.lines[0].text.find(aside[0].string()), std::string::npos)
            << diagnostics.lines[0].text;

        auto reopened = SqlitePrefsStore::open(casePath, diagnostics);
        EXPECT_EQ(reopened->getInt("Coins"), 500);
        EXPECT_EQ(diagnostics.lines.size(), 1u);
    }
}

TEST_F(PrefsStoreFile, ForeignFileGoesAsideWithTheWalThatHoldsItsLatestData) {
    // Another program still has the file open, so its last writes stay in the WAL when the store gives up on
    // it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                           "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    open()->setInt("Coins", 500);
    std::vector<fs::path> aside = asideFiles(dir.path());
    std::erase_if(aside, [](const fs::path& file) { return file.string().ends_with("-wal"); });
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::exists(aside[0].string() + "-wal"));
    sqlite3_close(other);

    ASSERT_EQ(sqlite3_open(aside[0].c_str(), &other), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT count(*) FROM scores", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 1);
    sqlite3_finalize(count);
    sqlite3_close(other);
    EXPECT_EQ(open()->getInt("Coins"), 500);
}

TEST_F(PrefsStoreFile, DamageFoundByAWriteReplacesTheFileAndKeepsEveryValue) {
    auto store = open();
    store->setInt("Coins", 500);
    store->setInt("points", 7);
    store->checkpoint();
    // The disk damages the file during play; another program's write then makes the store read it again.
    scribbleOverPage(path, rootPage(path, "index"));
    runSql(path, "CREATE TABLE other(a)");
    store->setInt("Coins", 650);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->unsavedCount(), 0u);
    ASSERT_EQ(diagnostics.lines.size(), 1u);
    EXPECT_NE(diagnostics.lines[0].text.find("moved it to"), std::string::npos) << diagnostics.lines[0].text;
    EXPECT_EQ(asideFiles(dir.path()).size(), 1u);

    store.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("Coins"), 650);
    EXPECT_EQ(reopened->getInt("points"), 7);
    EXPECT_EQ(diagnostics.lines.size(), 1u);
}

TEST(PrefsStoreAsidePath, CountsUpWhileTheNameIsTaken) {
    test::TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    const std::time_t when = 1700000000;
    const std::string first = SqlitePrefsStore::asidePath(path, when);
    // The file's own name, then the local date and time: prefs.sqlite3.corrupt-YYYYMMDD-HHMMSS.
    const std::string prefix = path + ".corrupt-";
    ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
    const std::string stamp = first.substr(prefix.size());
    ASSERT_EQ(stamp.size(), 15u) << first;
    for (std::size_t i = 0; i < stamp.size(); ++i)
        EXPECT_TRUE(i == 8 ? stamp[i] == '-' : std::isdigit(static_cast<unsigned char>(stamp[i]))) << first;
    writeBytes(first, "x");
    EXPECT_EQ(SqlitePrefsStore::asidePath(path, when), first + "-2");
    writeBytes(first + "-2", "x");
    EXPECT_EQ(SqlitePrefsStore::asidePath(path, when), first + "-3");
}

/// Puts SQLite's file system under test control for the test's lifetime.
class PrefsStoreFaults : public PrefsStoreFile {
protected:
    /// Writes until the store asks for a background checkpoint, and returns once that stops in its first
    /// sync, having taken note of the frames it is to copy.
    void holdBackgroundCheckpoint(SqlitePrefsStore& store) {
        vfs.set(Fault::HoldOtherThreadsSyncs);
        for (int i = 1; i <= SqlitePrefsStore::kCheckpointFrames * 2 && !store.checkpointInProgress(); ++i)
            store.setInt("TotalDistance", i);
        ASSERT_TRUE(store.checkpointInProgress());
        vfs.waitForHeldSync();
    }

    test::FaultVfs vfs;
    const std::vector<std::string> batch = {"Coins", "points", "gamecounter", "BestDistance"};
};

// The web build has no threads: the write that fills the WAL checkpoints it in place.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kCheckpointThread = false;
#else
constexpr bool kCheckpointThread = true;
#endif
constexpr const char* kNoCheckpointThread =
    "native only: the web build has no threads, so the write that fills the WAL checkpoints it in place";

TEST_F(PrefsStoreFaults, FrameWritesGoOnWhileTheBackgroundCheckpointIsHeld) {
    if (!kCheckpointThread) GTEST_SKIP() << kNoCheckpointThread;
    auto store = open();
    holdBackgroundCheckpoint(*store);
    // A frame's batch: each write returns and is in the file while the checkpoint still holds on.
    for (const std::string& key : batch)
        store->setInt(key, 7);
    for (const std::string& key : batch)
        EXPECT_EQ(valueInFile(path, key), 7) << key;
    EXPECT_TRUE(store->checkpointInProgress());
    vfs.set(Fault::None);
    store->waitForCheckpoint();
    EXPECT_TRUE(diagnostics.lines.empty());
}

TEST_F(PrefsStoreFaults, WalStartsOverAfterACheckpointThatWritesRanPast) {
    if (!kCheckpointThread) GTEST_SKIP() << kNoCheckpointThread;
    auto store = open();
    holdBackgroundCheckpoint(*store);
    // Frames written after the checkpoint took note of its work: they are left for it to copy too.
    for (const std::string& key : batch)
        store->setInt(key, 7);
    vfs.set(Fault::None);
    store->waitForCheckpoint();
    // The WAL was all in the main file and started over: it holds the write made since and little else.
    store->setInt("Coins", 8);
    EXPECT_LE(framesInWal(path), kFramesOfAFewWrites);
    EXPECT_TRUE(diagnostics.lines.empty());
    store.reset();
    EXPECT_EQ(valueInFile(path, "Coins"), 8);
}

TEST_F(PrefsStoreFaults, WalStaysBoundedThroughALongSceneAndNoWriteWaitsForTheDisk) {
    if (!kCheckpointThread) GTEST_SKIP() << kNoCheckpointThread;
    auto store = open();
    const int waitsAtOpen = vfs.ownSyncsAndTruncations();
    // Each write adds about two frames: this is many times the size at which the store checkpoints.
    constexpr int kWrites = SqlitePrefsStore::kCheckpointFrames * 10;
    // A frame lasts far longer than a checkpoint of this small file, so each one asked for ends within it.
    for (int i = 1; i <= kWrites; ++i) {
        store->setInt("TotalDistance", i);
        store->waitForCheckpoint();
    }
    // The checkpointer starts the WAL over after each round, and the sync of the WAL's new header falls on
    // its thread: no write syncs or truncates anything.
    EXPECT_LE(static_cast<std::int64_t>(fs::file_size(path + "-wal")), 2 * SqlitePrefsStore::kWalLimitBytes);
    EXPECT_EQ(vfs.ownSyncsAndTruncations(), waitsAtOpen);
    // A scene load's checkpoint syncs on the game's thread, where a pause costs nothing; the writes after
    // it again sync nothing.
    store->checkpoint();
    const int waitsAfterLoad = vfs.ownSyncsAndTruncations();
    store->setInt("TotalDistance", 0);
    EXPECT_EQ(vfs.ownSyncsAndTruncations(), waitsAfterLoad);
    EXPECT_TRUE(diagnostics.lines.empty());
    store.reset();
    EXPECT_EQ(open()->getInt("TotalDistance"), 0);
}

TEST_F(PrefsStoreFaults, FileThatCannotBeOpenedIsLeftAloneAndValuesLiveInMemory) {
    const auto folderAtPath = [&] { fs::create_directory(path); };
    const auto unopenableStore = [&] {
        SqlitePrefsStore::open(path, diagnostics)->setInt("Coins", 5);
        vfs.set(Fault::FailOpen);
    };
    for (const auto& [name, make] : {std::pair{"folder at the path", std::function<void()>(folderAtPath)},
                                     std::pair{"open fails", std::function<void()>(unopenableStore)}}) {
        SCOPED_TRACE(name);
        fs::remove_all(path);
        vfs.set(Fault::None);
        make();
        diagnostics.lines.clear();
        {
            auto store = open();
            EXPECT_FALSE(store->persistent());
            store->setInt("Coins", 9);
            EXPECT_EQ(store->getInt("Coins"), 9);
        }
        ASSERT_EQ(diagnostics.lines.size(), 1u);
        EXPECT_NE(diagnostics.lines[0].text.find(path), std::string::npos) << diagnostics.lines[0].text;
        EXPECT_TRUE(asideFiles(dir.path()).empty());
    }
    vfs.set(Fault::None);
    EXPECT_EQ(open()->getInt("Coins"), 5);
}

TEST_F(PrefsStoreFaults, ReadOnlyFileIsReadAndItsWritesAreReportedOnce) {
    open()->setInt("Coins", 5);
    vfs.set(Fault::ReadOnly);
    {
        auto store = open();
        EXPECT_EQ(store->getInt("Coins"), 5);
        store->setInt("Coins", 6);
        store->setInt("points", 1);
        store->setInt("Coins", 7);
        EXPECT_EQ(store->getInt("Coins"), 7);
        EXPECT_EQ(store->unsavedCount(), 2u);
        ASSERT_EQ(diagnostics.lines.size(), 1u);
        EXPECT_NE(diagnostics.lines[0].text.find(path), std::string::npos) << diagnostics.lines[0].text;
    }
    // Closing makes a last attempt and says what was lost.
    ASSERT_EQ(diagnostics.lines.size(), 2u);
    EXPECT_NE(diagnostics.lines[1].text.find("2 values were not saved"), std::string::npos)
        << diagnostics.lines[1].text;
    vfs.set(Fault::None);
    EXPECT_EQ(open()->getInt("Coins"), 5);
    EXPECT_TRUE(asideFiles(dir.path()).empty());
}

TEST_F(PrefsStoreFaults, FailedWritesAreRetriedWithTheNextWrite) {
    {
        auto store = open();
        store->setInt("a", 1);
        for (int episode = 0; episode < 2; ++episode) {
            vfs.set(Fault::FailWrites);
            // New values: SQLite writes nothing, and so cannot fail, for a value equal to the stored one.
            store->setInt("a", 2 + episode);
            store->setInt("b", 3 + episode);
            EXPECT_EQ(store->getInt("b"), 3 + episode);
            EXPECT_EQ(store->unsavedCount(), 2u);
            vfs.set(Fault::None);
            store->setInt("c", 4);
            EXPECT_EQ(store->unsavedCount(), 0u);
            EXPECT_EQ(valueInFile(path, "b"), 3 + episode);
        }
    }
    // Each run of failures: one error when it starts, one warning when saving works again.
    ASSERT_EQ(diagnostics.lines.size(), 4u);
    EXPECT_EQ(diagnostics.lines[0].severity, DiagnosticSeverity::Error);
    EXPECT_EQ(diagnostics.lines[1].severity, DiagnosticSeverity::Warning);
    EXPECT_EQ(diagnostics.lines[2].severity, DiagnosticSeverity::Error);
    EXPECT_EQ(diagnostics.lines[3].severity, DiagnosticSeverity::Warning);
    auto store = open();
    EXPECT_EQ(store->getInt("a"), 3);
    EXPECT_EQ(store->getInt("b"), 4);
    EXPECT_EQ(store->getInt("c"), 4);
}

/// Opens the store at `path` while `block` keeps it from opening for a passing cause, writes, lifts the block
/// with `unblock` and writes again: the second write opens the file, keeps the progress it held and saves
/// this launch's values.
void expectOpenRetriedAtTheNextWrite(const std::string& path, const std::function<void()>& block,
                                     const std::function<void()>& unblock, const std::string& cause) {
    RecordingDiagnostics diagnostics;
    {
        auto store = SqlitePrefsStore::open(path, diagnostics);
        store->setInt("Coins", 500);
        store->setInt("points", 7);
    }
    block();
    {
        auto store = SqlitePrefsStore::open(path, diagnostics);
        EXPECT_FALSE(store->persistent());
        ASSERT_EQ(diagnostics.lines.size(), 1u);
        EXPECT_NE(diagnostics.lines[0].text.find(path), std::string::npos) << diagnostics.lines[0].text;
        EXPECT_NE(diagnostics.lines[0].text.find(cause), std::string::npos) << diagnostics.lines[0].text;
        store->setInt("points", 8);
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(diagnostics.lines.size(), 1u) << diagnostics.lines.back().text;

        unblock();
        store->setInt("gamecounter", 1);
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(store->unsavedCount(), 0u);
        EXPECT_EQ(store->getInt("Coins"), 500);
        EXPECT_EQ(store->getInt("points"), 8);
        ASSERT_EQ(diagnostics.lines.size(), 2u);
        EXPECT_EQ(diagnostics.lines[1].severity, DiagnosticSeverity::Warning);
        EXPECT_NE(diagnostics.lines[1].text.find("works again"), std::string::npos)
            << diagnostics.lines[1].text;
    }
    auto store = SqlitePrefsStore::open(path, diagnostics);
    EXPECT_EQ(store->getInt("Coins"), 500);
    EXPECT_EQ(store->getInt("points"), 8);
    EXPECT_EQ(store->getInt("gamecounter"), 1);
    EXPECT_EQ(diagnostics.lines.size(), 2u);
    EXPECT_TRUE(asideFiles(fs::path(path).parent_path()).empty());
}

TEST_F(PrefsStoreFile, StoreLockedByAnotherProgramAtLaunchIsOpenedAtTheNextWrite) {
    sqlite3* other = nullptr;
    expectOpenRetriedAtTheNextWrite(
        path,
        [&] {
            ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
            ASSERT_EQ(
                sqlite3_exec(
                    other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value",
                    nullptr, nullptr, nullptr),
                SQLITE_OK);
        },
        [&] { sqlite3_close(other); }, "another program holds it");
}

TEST(PrefsStoreFullDisk, StoreOnAFullDiskAtLaunchLosesNothingOnceSpaceReturns) {
    test::SmallDisk disk;
    if (disk.unavailable()) GTEST_SKIP() << *disk.unavailable();
    expectOpenRetriedAtTheNextWrite(
        disk.file("prefs.sqlite3"), [&] { disk.fill(); }, [&] { disk.freeUp(); }, "the disk is full");
}

TEST(PrefsStoreFullDisk, WritesOnAFullDiskSayTheDiskIsFull) {
    test::SmallDisk disk;
    if (disk.unavailable()) GTEST_SKIP() << *disk.unavailable();
    RecordingDiagnostics diagnostics;
    const std::string path = disk.file("prefs.sqlite3");
    {
        auto store = SqlitePrefsStore::open(path, diagnostics);
        store->setInt("Coins", 500);
        disk.fill();
        // Enough new pages to need room that is not there.
        for (int i = 0; i < 200; ++i)
            store->setInt("key" + std::to_string(i), i);
        ASSERT_FALSE(diagnostics.lines.empty());
        EXPECT_NE(diagnostics.lines[0].text.find("the disk is full"), std::string::npos)
            << diagnostics.lines[0].text;
        disk.freeUp();
        store->setInt("Coins", 650);
        EXPECT_EQ(store->unsavedCount(), 0u);
    }
    auto store = SqlitePrefsStore::open(path, diagnostics);
    EXPECT_EQ(store->getInt("Coins"), 650);
    EXPECT_EQ(store->getInt("key199"), 199);
}

/// Sets or clears environment variables for one test and puts them back afterwards.
class PrefsStoreDefaultPath : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            setVariable(name, value);
    }
    static void setVariable(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    test::TempDir dir;
    RecordingDiagnostics diagnostics;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(PrefsStoreDefaultPath, FollowsXdgDataHomeThenHome) {
    const std::string xdg = dir.file("xdg");
    const std::string home = dir.file("home");
    struct Case {
        const char* name;
        std::optional<std::string> dataHome;
        std::string expectedFolder;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", xdg, xdg + "/tarmac"},
        {"XDG_DATA_HOME unset", std::nullopt, home + "/.local/share/tarmac"},
        {"XDG_DATA_HOME empty", std::string(), home + "/.local/share/tarmac"},
        {"XDG_DATA_HOME relative", std::string("relative/data"), home + "/.local/share/tarmac"},
    };
    setenv("HOME", home.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setVariable("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(SqlitePrefsStore::defaultPath(diagnostics), c.expectedFolder + "/prefs.sqlite3");
        EXPECT_TRUE(fs::is_directory(c.expectedFolder));
    }
    EXPECT_TRUE(diagnostics.lines.empty());
}

TEST_F(PrefsStoreDefaultPath, FolderThatCannotBeMadeGivesAMemoryStore) {
    const std::string blocker = dir.file("not-a-folder");
    writeBytes(blocker, "x");
    setenv("XDG_DATA_HOME", blocker.c_str(), 1);
    EXPECT_EQ(SqlitePrefsStore::defaultPath(diagnostics), ":memory:");
    ASSERT_EQ(diagnostics.lines.size(), 1u);
    EXPECT_NE(diagnostics.lines[0].text.find(blocker), std::string::npos) << diagnostics.lines[0].text;
}

}  // namespace
}  // namespace tarmac
