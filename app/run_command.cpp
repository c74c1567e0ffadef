/*
 * Copies the command line into ScenarioOptions and has a single runner play all the named files,
 * whose combined exit code becomes the status.
 */
#include "app/run_command.hpp"

#include <iostream>

#include "app/physics_wiring.hpp"
#include "engine/scenario/runner.hpp"
#include "engine/services/diagnostics.hpp"

namespace tarmac {

int runScenarios(const CommandLine& line, const GameDefinition& game, std::ostream& out) {
    if (line.files.empty()) {
        std::cerr << "tarmac run: name at least one scenario file\n";
        return 2;
    }
    ScenarioOptions options;
    options.contentRoot = line.contentRoot;
    // An option that was not given stays empty here, so the runner can tell a missing seed from
    // --seed 0.
    options.seed = line.seed;
    options.prefs = line.prefs;
    options.delta = line.delta;
    options.settings = line.settings;
    options.dump = line.dump;
    options.hash = line.hash;
    options.physics = attachPhysics;
    // Declared before the runner because the options hold its address, which must stay valid until
    // runAll returns.
    StoreLinesToStderr storeLines;
    options.echo = &storeLines;
    ScenarioRunner runner(game, options, out);
    std::vector<std::filesystem::path> files(line.files.begin(), line.files.end());
    return runner.runAll(files).exitCode;
}

}  // namespace tarmac
