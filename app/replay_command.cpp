/*
 * Plays recordings back and copies them into and out of the replays folder. Both uses go through
 * load, which reads and checks the whole file before anything is launched or copied. Playback then
 * takes either the window with a viewer or a headless loop, and a recording played to its end goes
 * to reportEnd in both cases, where the final hash is compared. The status is 1 for a differing
 * hash, 2 for a recording or launch that cannot be used, and 3 when no window opens.
 */
#include "app/replay_command.hpp"

#include <fstream>
#include <iostream>

#include "app/physics_wiring.hpp"
#include "engine/replay/launch_header.hpp"
#include "engine/replay/launch_player.hpp"
#include "engine/replay/launch_recorder.hpp"
#include "engine/replay/replay_viewer.hpp"
#include "engine/scenario/scene_dump.hpp"
#include "engine/services/diagnostics.hpp"
#include "engine/services/sqlite_prefs_store.hpp"
#ifdef TARMAC_HAS_WINDOW
#include "frontend/game_window.hpp"
#endif

namespace tarmac {
namespace {

/// The file's bytes, read no further than a recording may reach, or a line that says why not.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    // The buffer holds one byte more than the limit, so a file that is too long still shows as
    // such, while a huge one is not pulled into memory whole.
    std::vector<std::uint8_t> bytes(replay::Limits::kFileBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer leaves the stream in a failed state, which is expected here;
    // gcount still tells how many bytes arrived, and the unused tail is cut off.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

/// The recording in a file, checked whole, or nullopt after one line on stderr.
std::optional<replay::Recording> load(const std::filesystem::path& path,
                                      std::vector<std::uint8_t>* keptBytes = nullptr) {
    std::string error;
    auto bytes = readFile(path, error);
    if (!bytes) {
        std::cerr << "tarmac replay: " << error << "\n";
        return std::nullopt;
    }
    auto result = replay::read(*bytes);
    if (auto* bad = std::get_if<replay::ReadError>(&result)) {
        std::cerr << "tarmac replay: " << replay::describe(path.string(), *bad) << "\n";
        return std::nullopt;
    }
    // Filled only on success. The window's viewer opens from these raw bytes, while the headless
    // player takes the parsed recording.
    if (keptBytes) *keptBytes = std::move(*bytes);
    return std::get<replay::Recording>(std::move(result));
}

/// Prints the hash the playback ended on; 1 when it is not the recorded one.
int reportEnd(const std::filesystem::path& path, Engine& engine, const replay::Recording& recording,
              const replay::LaunchPlayer& player, std::ostream& out) {
    // Stray events are only told to the user; the status depends on the hash alone.
    for (const std::string& stray : player.strayEvents())
        std::cerr << "tarmac replay: " << path.string() << ": " << stray << "\n";
    const std::uint64_t hash = replay::launchHash(engine);
    out << path.string() << ": hash " << hex64(hash) << " after " << recording.frameCount << " frames\n";
    // A recording that carries no final hash has nothing to be compared with, so its playback
    // returns 0.
    if (recording.header.finalHash && *recording.header.finalHash != hash) {
        out << path.string() << ": the recording ended on " << hex64(*recording.header.finalHash) << "\n";
        return 1;
    }
    return 0;
}

// The source is checked first, so a file that load refuses leaves the target untouched. What is
// copied is the file itself, not a fresh encoding of the parsed recording.
int copyChecked(const std::filesystem::path& from, const std::filesystem::path& to, std::ostream& out) {
    if (!load(from)) return 2;
    std::error_code ec;
    // A bare name such as "a.tmr" has an empty parent, so "." stands in for it. A failure here is
    // not tested, because copy_file sets the same error code again and fails if the folder is
    // missing.
    std::filesystem::create_directories(to.parent_path().empty() ? "." : to.parent_path(), ec);
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        std::cerr << "tarmac replay: " << to.string() << ": cannot be written (" << ec.message() << ")\n";
        return 2;
    }
    out << from.string() << " -> " << to.string() << "\n";
    return 0;
}

int play(const std::filesystem::path& path, const CommandLine& line, const GameDefinition& game,
         std::ostream& out) {
    std::vector<std::uint8_t> bytes;
    auto recording = load(path, &bytes);
    if (!recording) return 2;
    std::string error;
    auto start = replay::startFrom(recording->header, error);
    if (!start) {
        std::cerr << "tarmac replay: " << path.string() << ": " << error << "\n";
        return 2;
    }
    if (start->build != buildName())
        std::cerr << "tarmac replay: " << path.string() << " was made by " << start->build << ", and this is "
                  << buildName() << "; it may play out differently\n";
#ifdef TARMAC_HAS_WINDOW
    // A build without the window leaves this branch out and plays headless, with or without
    // --hash.
    if (!line.hash) {
        // In the window with the replay bar: pause, speeds, the chase and the free camera.
        auto viewer =
            replay::ReplayViewer::open({&game, line.contentRoot, attachPhysics}, bytes, path.string(), error);
        if (!viewer) {
            std::cerr << "tarmac replay: " << error << "\n";
            return 2;
        }
        // The viewer keeps the player's hands off the recorded game itself; they move only the bar and
        // the cameras.
        frontend::WindowOptions options;
        // The window opens only after the viewer has accepted the recording, so a refused one is
        // reported without a window appearing.
        auto window = frontend::GameWindow::open(std::move(options), error);
        if (!window) {
            std::cerr << "tarmac replay: " << error << " (--hash plays it headless)\n";
            return 3;
        }
        // The window owns the viewer while it runs and hands it back from runWatching. The engine
        // and player read below belong to that viewer, so it must be kept until the report is
        // done.
        window->watch(std::move(viewer));
        viewer = window->runWatching();
        window->finish(std::cerr);
        // A playback left early has not reached the recorded end, so comparing hashes would mean
        // nothing; leaving counts as success.
        if (!viewer->ended()) {
            out << path.string() << ": left at frame " << viewer->framesPlayed() << " of "
                << recording->frameCount << "\n";
            return 0;
        }
        return reportEnd(path, viewer->engine(), viewer->recording(), viewer->player(), out);
    }
#endif
    StderrDiagnostics diagnostics;
    LoadReport report;
    auto launch =
        Launch::create(game, replay::playbackOptions(*start, line.contentRoot), diagnostics, report);
    if (!launch) {
        std::cerr << report.format();
        return 2;
    }
    // Physics is attached before the playback begins, just as playGame attaches it before loading
    // the first scene.
    attachPhysics(*launch);
    replay::LaunchPlayer player(launch->engine(), *recording);
    replay::begin(launch->engine(), *start);
    // The call in the condition does the work, one frame at a time, until no frame is left.
    while (player.playFrame()) {
    }
    return reportEnd(path, launch->engine(), *recording, player, out);
}

}  // namespace

// Built from the default store path, so --prefs does not move the folder: a store at /a/b/store
// gives /a/b/replays.
std::filesystem::path replaysFolder() {
    RecordingDiagnostics quiet;
    return std::filesystem::path(SqlitePrefsStore::defaultPath(quiet)).parent_path() / "replays";
}

// The text is stored in recordings and compared as a whole on playback, so any change to its
// format makes earlier recordings print the notice about another build.
std::string buildName() {
#if defined(__clang__)
    // Clang has to be tested for by its own macro, since it defines __VERSION__ as well.
    const char* compiler = "clang " __clang_version__;
#else
    const char* compiler = "gcc " __VERSION__;
#endif
    return std::string("tarmac " TARMAC_VERSION " (") + compiler + ")";
}

// The first request that matches wins: with --export, neither --import nor any file name is looked
// at. An import keeps only the last part of its path, so /tmp/a.tmr lands in the replays folder as
// a.tmr and replaces one of that name.
int runReplay(const CommandLine& line, const GameDefinition& game, std::ostream& out) {
    if (line.exportTo) return copyChecked(replaysFolder() / "last.tmr", *line.exportTo, out);
    if (line.importFrom)
        return copyChecked(*line.importFrom, replaysFolder() / line.importFrom->filename(), out);
    if (line.files.size() != 1) {
        std::cerr << "tarmac replay: name one recording (" << (replaysFolder() / "last.tmr").string()
                  << " is the last launch's)\n";
        return 2;
    }
    return play(line.files.front(), line, game, out);
}

}  // namespace tarmac
