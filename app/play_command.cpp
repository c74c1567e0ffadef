#include "app/play_command.hpp"

#include <fstream>
#include <iostream>

#include "app/physics_wiring.hpp"
#include "app/replay_command.hpp"
#include "engine/replay/launch_header.hpp"
#include "engine/replay/launch_recorder.hpp"
#include "engine/replay/replay_viewer.hpp"
#include "engine/scenario/runner.hpp"
#include "engine/services/diagnostics.hpp"
#include "engine/services/sqlite_prefs_store.hpp"
#ifdef TARMAC_HAS_WINDOW
#include "frontend/game_window.hpp"
#endif

namespace tarmac {

namespace {
/// The demo plays the garage tour against the player's own saved progress, so the counter goes on between
/// runs.
int runDemo(const CommandLine& line, const GameDefinition& game, std::ostream& out) {
    StderrDiagnostics diagnostics;
    ScenarioOptions options;
    options.contentRoot = line.contentRoot;
    options.seed = line.seed;
    options.settings = line.settings;
    options.prefs = line.prefs ? *line.prefs : SqlitePrefsStore::defaultPath(diagnostics);
    options.physics = attachPhysics;
    options.echo = &diagnostics;
    ScenarioRunner runner(game, options, out);
    std::filesystem::path tour = line.contentRoot / "demo" / "garage_tour.scenario";
    out << "tarmac: a headless tour of the garage\n";
    return runner.run(tour).exitCode;
}

#ifdef TARMAC_HAS_WINDOW
/// Keeps the launch's recording as last.tmr in the replays folder, the one before it as previous.tmr.
void keepRecording(const std::vector<std::uint8_t>& file) {
    const std::filesystem::path folder = replaysFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::rename(folder / "last.tmr", folder / "previous.tmr", ec);
    const std::filesystem::path path = folder / "last.tmr";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out.flush())
        std::cerr << "tarmac: " << path.string() << ": the recording of this launch could not be written\n";
}

/// A scenario in the window: the runner steps its frames, the window draws each one.
int playScript(const CommandLine& line, const GameDefinition& game, frontend::GameWindow& window,
               std::ostream& out) {
    ScenarioOptions options;
    options.contentRoot = line.contentRoot;
    options.seed = line.seed;
    options.prefs = line.prefs;
    options.settings = line.settings;
    options.physics = attachPhysics;
    options.onLaunch = [&window](Launch& launch) { window.attach(launch.engine()); };
    StoreLinesToStderr storeLines;
    options.echo = &storeLines;
    ScenarioRunner runner(game, options, out);
    return runner.run(*line.script).exitCode;
}

/// The game itself: the garage first, then wherever the player goes, until the window closes.
int playGame(const CommandLine& line, const GameDefinition& game, frontend::GameWindow& window) {
    StderrDiagnostics diagnostics;
    LaunchOptions options;
    options.contentRoot = line.contentRoot;
    options.prefsPath = line.prefs.value_or("");
    options.seed = line.seed.value_or(std::random_device{}());
    options.settings = line.settings;
    LoadReport report;
    std::unique_ptr<Launch> launch = Launch::create(game, options, diagnostics, report);
    if (!launch) {
        std::cerr << report.format();
        return 2;
    }
    attachPhysics(*launch);
    Engine& engine = launch->engine();
    window.attach(engine);
    replay::LaunchStart start{
        buildName(), options.seed,        options.settings,          SceneSet::OpenWorld,
        0,           engine.screenSize(), launch->store().entries(), engine.date()};
    engine.loadScene(start.set, start.index);
    engine.applyPendingLoad();
    // The whole launch is recorded, from the garage on, for `tarmac replay`.
    replay::LaunchRecorder recorder(engine, replay::headerFor(start));
    // *Watch replay* plays the recording so far in a launch of its own, from the drive's scene on.
    window.setReplayOpener([&](std::string& error) {
        auto viewer = replay::ReplayViewer::open({&game, line.contentRoot, attachPhysics},
                                                 recorder.snapshot(), "this launch's recording", error);
        if (viewer) viewer->skipTo(recorder.sceneStartFrame());
        return viewer;
    });
    window.run(engine, [&recorder](double delta) { return recorder.beforeFrame(delta); });
    window.setReplayOpener({});
    keepRecording(recorder.finish());
    return 0;
}
#endif
}  // namespace

int runPlay(const CommandLine& line, const GameDefinition& game, std::ostream& out) {
    if (line.demo) {
        if (line.script || !line.screenshots.empty()) {
            std::cerr << "tarmac play: --demo runs headless; --script and --screenshot need the window\n";
            return 2;
        }
        return runDemo(line, game, out);
    }
#ifdef TARMAC_HAS_WINDOW
    frontend::WindowOptions options;
    for (const std::string& text : line.screenshots) {
        frontend::ScreenshotRequest request;
        std::string error;
        if (!frontend::parseScreenshot(text, request, error)) {
            std::cerr << "tarmac play: " << error << "\n";
            return 2;
        }
        options.screenshots.push_back(std::move(request));
    }
    if (line.window) std::tie(options.width, options.height) = *line.window;
    // A script runs as fast as it can draw, and the player's hands stay off it.
    options.vsync = !line.script;
    options.interactive = !line.script;
    if (!line.script) options.ghostFolder = replaysFolder();
    if (line.ghosts) options.ghostFolder = *line.ghosts;
    std::string error;
    auto window = frontend::GameWindow::open(std::move(options), error);
    if (!window) {
        std::cerr << "tarmac play: " << error
                  << "\n  (`tarmac play --demo` tours the garage headless; under no display, try xvfb-run)\n";
        return 3;
    }
    int code = line.script ? playScript(line, game, *window, out) : playGame(line, game, *window);
    if (!window->finish(std::cerr) && code == 0) code = 1;
    return code;
#else
    (void)out;
    (void)game;
    std::cerr << "tarmac play: this build has no window (TARMAC_WINDOW=OFF); `tarmac play --demo` tours the "
                 "garage headless\n";
    return 2;
#endif
}

}  // namespace tarmac
