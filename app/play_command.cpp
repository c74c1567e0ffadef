#include "app/play_command.hpp"

#include <iostream>

#include "app/physics_wiring.hpp"
#include "engine/scenario/runner.hpp"
#include "engine/services/diagnostics.hpp"
#include "engine/services/sqlite_prefs_store.hpp"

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
}  // namespace

int runPlay(const CommandLine& line, const GameDefinition& game, std::ostream& out) {
    if (line.demo) return runDemo(line, game, out);
    std::cerr
        << "tarmac play: the game window is not in this build yet; `tarmac play --demo` tours the garage\n";
    return 2;
}

}  // namespace tarmac
