/*
 * Passes the game's signals to the page's script through inline JavaScript, and tells from file
 * stamps when the saved store was written and needs a sync.
 */
#include "platform/web/page_saves.hpp"

#include <emscripten.h>
#include <sys/stat.h>

namespace tarmac {

namespace {
/// "size:mtime" of a file, or empty when it is not there.
std::string stamp(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    return std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}
}  // namespace

bool SaveWatch::changed() {
    // The "-wal" file is SQLite's write-ahead log, where a commit can land before the main file
    // changes. The "|" keeps this text from being empty, so the first call returns true even when
    // neither file exists.
    std::string now = stamp(path_) + "|" + stamp(path_ + "-wal");
    if (now == last_) return false;
    last_ = std::move(now);
    return true;
}

void syncSaves() {
    EM_ASM({ tarmacPage.syncSaves(); });
}

void showPageProblem(const std::string& text) {
    EM_ASM({ tarmacPage.tell(UTF8ToString($0)); }, text.c_str());
}

void gameStarted() {
    EM_ASM({ tarmacPage.started(); });
}

void markStart(const char* name) {
    EM_ASM({ performance.mark('tarmac:' + UTF8ToString($0)); }, name);
}

void PageDiagnostics::error(std::string_view line) {
    console_.error(line);
    if (told_) return;
    told_ = true;
    showPageProblem("Progress is not being saved on this device.");
}

void PageDiagnostics::warning(std::string_view line) {
    console_.warning(line);
}

}  // namespace tarmac
