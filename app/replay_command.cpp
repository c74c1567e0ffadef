#include "app/replay_command.hpp"

#include <fstream>
#include <iostream>

#include "app/physics_wiring.hpp"
#include "engine/replay/launch_header.hpp"
#include "engine/replay/launch_player.hpp"
#include "engine/replay/launch_recorder.hpp"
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
    std::vector<std::uint8_t> bytes(replay::Limits::kFileBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

/// The recording in a file, checked whole, or nullopt after one line on stderr.
std::optional<replay::Recording> load(const std::filesystem::path& path) {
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
    return std::get<replay::Recording>(std::move(result));
}

int copyChecked(const std::filesystem::path& from, const std::filesystem::path& to, std::ostream& out) {
    if (!load(from)) return 2;
    std::error_code ec;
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
    auto recording = load(path);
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
    StderrDiagnostics diagnostics;
    LoadReport report;
    auto launch =
        Launch::create(game, replay::playbackOptions(*start, line.contentRoot), diagnostics, report);
    if (!launch) {
        std::cerr << report.format();
        return 2;
    }
    attachPhysics(*launch);
    Engine& engine = launch->engine();
    replay::LaunchPlayer player(engine, *recording);
#ifdef TARMAC_HAS_WINDOW
    if (!line.hash) {
        // The recording's own frames in the window, at their own pace; the player's hands stay off them.
        frontend::WindowOptions options;
        options.interactive = false;
        auto window = frontend::GameWindow::open(std::move(options), error);
        if (!window) {
            std::cerr << "tarmac replay: " << error << " (--hash plays it headless)\n";
            return 3;
        }
        window->attach(engine);
        replay::begin(engine, *start);
        window->run(engine, [&player](double) { return player.feedFrame(); });
        window->finish(std::cerr);
    } else
#endif
    {
        replay::begin(engine, *start);
        while (player.playFrame()) {
        }
    }
    for (const std::string& stray : player.strayEvents())
        std::cerr << "tarmac replay: " << path.string() << ": " << stray << "\n";
    const std::uint64_t hash = replay::launchHash(launch->engine());
    out << path.string() << ": hash " << hex64(hash) << " after " << recording->frameCount << " frames\n";
    if (recording->header.finalHash && *recording->header.finalHash != hash) {
        out << path.string() << ": the recording ended on " << hex64(*recording->header.finalHash) << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

std::filesystem::path replaysFolder() {
    RecordingDiagnostics quiet;
    return std::filesystem::path(SqlitePrefsStore::defaultPath(quiet)).parent_path() / "replays";
}

std::string buildName() {
#if defined(__clang__)
    const char* compiler = "clang " __clang_version__;
#else
    const char* compiler = "gcc " __VERSION__;
#endif
    return std::string("tarmac " TARMAC_VERSION " (") + compiler + ")";
}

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
