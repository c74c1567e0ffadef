#pragma once
/// Plays scenario files headless against fresh launches of the game, and reports what did not hold.
///
/// Output, one line each: `FILE:LINE: expect WHAT: expected X, got Y` for a failed expectation,
/// `FILE:LINE: VERB ...: REASON` for a command that could not act (a path that names no object...), and
/// `FILE:LINE: syntax error: ...` for a file that is not run at all.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/launch.hpp"
#include "engine/scenario/scenario.hpp"

namespace tarmac {

class Diagnostics;

struct ScenarioOptions {
    std::filesystem::path contentRoot = "content";
    /// Defaults for launches that do not name their own (`--seed`, `--prefs`, `--delta`).
    std::optional<std::uint64_t> seed;
    /// A store file for launches that give no `store=`; without it they use `:memory:`.
    std::optional<std::string> prefs;
    std::optional<double> delta;
    /// `--set KEY=VALUE` overrides of the build settings, applied before the scenario's own `set-setting`s.
    std::vector<std::pair<std::string, std::string>> settings;
    /// Print the live scene as JSON at the end of each file.
    bool dump = false;
    /// Print a hash of the final scene, the stored keys and the class-level fields at the end of each file.
    bool hash = false;
    /// Called after each launch is built and its fixtures placed: the place to plug in physics or a window.
    std::function<void(Launch&)> onLaunch;
    /// Plugs physics into each launch that does not say `physics=off`; called before `onLaunch`.
    std::function<void(Launch&)> physics;
    /// Also receives every diagnostics line of every launch (the demo shows them to the player).
    Diagnostics* echo = nullptr;
};

struct Outcome {
    int passed = 0;
    int failed = 0;
    /// 0 when everything held; 1 when an expectation or a command failed; 2 for a syntax error, a missing
    /// file or content that does not load.
    int exitCode = 0;

    void add(const Outcome& other);
};

class ScenarioRunner {
public:
    ScenarioRunner(GameDefinition game, ScenarioOptions options, std::ostream& out);

    /// Reads, parses and plays one file.
    Outcome run(const std::filesystem::path& file);
    /// Plays a parsed scenario; fixture paths are relative to `dir`.
    Outcome run(const Scenario& scenario, const std::filesystem::path& dir);
    /// Every file in turn, then one summary line; the exit code is the worst of the files'.
    Outcome runAll(std::span<const std::filesystem::path> files);

private:
    GameDefinition game_;
    ScenarioOptions options_;
    std::ostream& out_;
};

}  // namespace tarmac
