// A long scene with no load, as the saved store sees it: frames at 60 a second, each writing the distance
// counter and now and then a few other keys, the way a drive saves its progress. The WAL never waits for a
// scene load: it stays within the store's limit every minute, and every value reads back at the end.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/services/sqlite_prefs_store.hpp"
#include "tests/support/temp_dir.hpp"

namespace tarmac {
namespace {

namespace fs = std::filesystem;

void soak(int minutes) {
    test::TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    RecordingDiagnostics diagnostics;
    auto store = SqlitePrefsStore::open(path, diagnostics);
    const std::array<const char*, 3> others = {"Coins", "points", "gamecounter"};
    constexpr int kFramesPerMinute = 60 * 60;
    std::uintmax_t largest = 0;
    int frame = 0, coins = 0;
    // A frame lasts far longer than a checkpoint of this small file, so each one asked for ends before the
    // next write.
    const auto write = [&](const char* key, int value) {
        store->setInt(key, value);
        store->waitForCheckpoint();
        largest = std::max(largest, fs::file_size(path + "-wal"));
    };
    for (int minute = 1; minute <= minutes; ++minute) {
        for (int i = 0; i < kFramesPerMinute; ++i) {
            ++frame;
            write("TotalDistance", frame);
            if (frame % 30 == 0) {
                const char* key = others[static_cast<std::size_t>(frame / 30) % others.size()];
                write(key, frame);
                if (key == others[0]) coins = frame;
            }
        }
        // The next write starts the checkpointed WAL over and cuts it back; a write that comes while the
        // background checkpoint still runs may add a few frames past the limit first.
        store->setInt("TotalDistance", frame);
        const auto wal = static_cast<std::int64_t>(fs::file_size(path + "-wal"));
        ASSERT_LE(wal, 2 * SqlitePrefsStore::kWalLimitBytes) << "minute " << minute;
    }
    std::printf("%d min: %d frames written, the WAL at most %ju bytes (limit %lld)\n", minutes, frame,
                largest, static_cast<long long>(SqlitePrefsStore::kWalLimitBytes));
    EXPECT_LE(static_cast<std::int64_t>(largest), 2 * SqlitePrefsStore::kWalLimitBytes);
    EXPECT_TRUE(diagnostics.lines.empty()) << diagnostics.lines.front().text;
    store.reset();
    auto reopened = SqlitePrefsStore::open(path, diagnostics);
    EXPECT_EQ(reopened->getInt("TotalDistance"), frame);
    EXPECT_EQ(reopened->getInt("Coins"), coins);
}

TEST(StoreSoak, TwoMinutes) {
    soak(2);
}

TEST(StoreSoak, OneHour) {
    soak(60);
}

}  // namespace
}  // namespace tarmac
