#pragma once
/// The page's side of saved progress and its messages to the player: the store file lives on an IndexedDB
/// mount that the page's script syncs, and trouble shows once in the page rather than only on the console.
#include <ctime>
#include <string>
#include <string_view>

#include "engine/services/diagnostics.hpp"

namespace tarmac {

/// The saved store, on the IndexedDB mount that page.js makes.
inline constexpr const char* kSavePath = "/save/prefs.sqlite3";

/// Tells whether the store's files changed since the last call, by their sizes and times.
class SaveWatch {
public:
    explicit SaveWatch(std::string path) : path_(std::move(path)) {}
    bool changed();

private:
    std::string path_;
    std::string last_;
};

/// Copies /save to IndexedDB now (page.js queues one more sync when one is running).
void syncSaves();
/// Shows a line across the page, once per text.
void showPageProblem(const std::string& text);
/// Takes the loading bar away.
void gameStarted();
/// Marks a step of the start in the page's performance timeline ("tarmac:NAME"), for the browser check's
/// account of where a cold start goes.
void markStart(const char* name);

/// Lines to the console; an error (progress that may be lost) also tells the player once, in the page, that
/// progress is not being saved.
class PageDiagnostics final : public Diagnostics {
public:
    void error(std::string_view line) override;
    void warning(std::string_view line) override;

private:
    StderrDiagnostics console_;
    bool told_ = false;
};

}  // namespace tarmac
