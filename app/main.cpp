// tarmac: play the game, run scenarios headless, or check content.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/check_command.hpp"
#include "app/command_line.hpp"
#include "app/kept_car_choice.hpp"
#include "app/play_command.hpp"
#include "app/replay_command.hpp"
#include "app/run_command.hpp"
#include "game/registry/game_registry.hpp"

namespace {

// This text is kept by hand beside parseCommandLine, so an option added there does not show up
// here until it is written in as well.
constexpr const char* kUsage = R"(usage:
  tarmac play [--demo] [--prefs PATH] [--seed N] [--set KEY=VALUE]... [--content DIR]
              [--script FILE] [--screenshot PATH[@FRAME]]... [--window WxH] [--ghosts DIR]
  tarmac run [--dump] [--hash] [--seed N] [--prefs PATH] [--delta SECONDS] [--content DIR] FILE...
  tarmac check [--unbound] [--content DIR] [DIR|FILE...]
  tarmac replay [--hash] [--content DIR] FILE | --export PATH | --import PATH

  play    start the game in a window (--script: play a scenario in it; --demo: a headless garage tour)
  run     play scenario files headless; exit 1 when an expectation fails, 2 on a syntax error
  check   validate scene files, templates, scene lists and settings; exit 2 on any error
  replay  play a recording back (--hash: headless, exit 1 unless it ends as recorded), or export one to
          share and import one shared

  tarmac COMMAND --help prints this.
)";

// Takes off the command name, parses the rest with the shared parser and passes the result to one
// command. The options are parsed before the name is looked up, so a bad option after an unknown
// command is what gets reported.
int runCommand(int argc, char** argv) {
    using namespace tarmac;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kUsage;
        // Help that was asked for is a success; a call with no arguments prints the same text but
        // counts as misuse.
        return args.empty() ? 2 : 0;
    }
    std::string command = args[0];
    args.erase(args.begin());
    // Help is looked for before parsing, so it wins over a mistake elsewhere: "run --bogus --help"
    // prints the usage and returns 0.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }

    CommandLine line;
    std::string error;
    if (!parseCommandLine(args, line, error)) {
        std::cerr << "tarmac " << command << ": " << error << "\n" << kUsage;
        return 2;
    }
    // The launch state is given as a function rather than an object, so that it can be built when
    // a launch needs it. One process may hold two launches, as when a replay is opened while the
    // game is being played.
    GameDefinition game{&gameRegistry(), [] { return makeLaunchState(); }, keptCarChoice()};
    if (command == "play") return runPlay(line, game, std::cout);
    if (command == "run") return runScenarios(line, game, std::cout);
    if (command == "replay") return runReplay(line, game, std::cout);
    if (command == "check") {
        // runCheck receives only the content folder, the files and the unbound flag, so these
        // options could have no effect; they are refused rather than dropped in silence.
        if (line.seed || !line.settings.empty() || line.demo || line.dump || line.hash || line.script ||
            !line.screenshots.empty()) {
            std::cerr << "tarmac check: only --unbound and --content apply\n";
            return 2;
        }
        return runCheck({line.contentRoot, {line.files.begin(), line.files.end()}, line.unbound},
                        gameRegistry(), std::cout);
    }
    std::cerr << "tarmac: unknown command '" << command << "'\n" << kUsage;
    return 2;
}

}  // namespace

/// Whatever goes wrong below, the player gets one line and status 2, never an abort.
int main(int argc, char** argv) {
    try {
        return runCommand(argc, argv);
    } catch (const std::bad_alloc&) {
        // This handler has to stand before the one for std::exception, which is the base of
        // bad_alloc and would otherwise catch it first.
        std::cerr << "tarmac: out of memory\n";
    } catch (const std::exception& e) {
        std::cerr << "tarmac: unexpected error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "tarmac: unexpected error\n";
    }
    // Reached only after one of the handlers, since the try block returns the command's own
    // status.
    return 2;
}
