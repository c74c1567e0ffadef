// Opens arbitrary bytes as the saved store, then reads, writes and checkpoints it. Whatever the file holds,
// opening must neither crash nor hang, and the store must work afterwards.
//
// Set TMPDIR to a memory file system (/dev/shm) for speed: every input is written to a file and synced. Most
// of the time goes to SQLite itself, so the harness keeps its own file work to a minimum.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/services/diagnostics.hpp"
#include "engine/services/sqlite_prefs_store.hpp"

namespace {

/// Says nothing, but remembers that something was reported: only then can a file have been moved aside.
class SilentDiagnostics : public tarmac::Diagnostics {
public:
    void error(std::string_view) override { reported = true; }
    void warning(std::string_view) override { reported = true; }

    bool reported = false;
};

const std::filesystem::path& workFolder() {
    // Never destroyed, so that the exit handler can still remove it.
    static const std::filesystem::path* folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarmac-store-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        const auto* made = new std::filesystem::path(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(workFolder(), ignored);
        });
        return made;
    }();
    return *folder;
}

/// Removes what the last input left: the store and its journals, and the files moved aside when there
/// were any.
void clearLastRun(const std::string& path, bool movedAside) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        unlink((path + suffix).c_str());
    if (!movedAside) return;
    for (const auto& entry : std::filesystem::directory_iterator(workFolder()))
        std::filesystem::remove_all(entry.path());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = (workFolder() / "prefs.sqlite3").string();
    static bool movedAside = false;
    clearLastRun(path, movedAside);
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SilentDiagnostics diagnostics;
    bool persistent = false;
    {
        auto store = tarmac::SqlitePrefsStore::open(path, diagnostics);
        persistent = store->persistent();
        store->setInt("Coins", store->getInt("Coins") / 2);
        store->setInt("gamecounter", 1);
        if (store->getInt("gamecounter") != 1) std::abort();
        store->checkpoint();
    }
    // A store that took the file must give the written values back.
    {
        auto reopened = tarmac::SqlitePrefsStore::open(path, diagnostics);
        if (persistent && reopened->getInt("gamecounter") != 1) std::abort();
    }
    movedAside = diagnostics.reported;
    return 0;
}
