#pragma once
/// What a recording keeps of its launch, and a playback launch built from it: the seed, the settings given on
/// the command line, the screen, the first scene, the day and the saved progress it started from. A playback
/// reads that progress into a store of its own in memory, so it never writes the player's store.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/daily_run.hpp"
#include "engine/core/launch.hpp"
#include "engine/replay/replay_file.hpp"

namespace tarmac::replay {

struct LaunchStart {
    std::string build;
    std::uint64_t seed = 1;
    std::vector<std::pair<std::string, std::string>> settings;
    SceneSet set = SceneSet::OpenWorld;
    SceneIndex index = 0;
    Vec2 screen{1280, 720};
    std::vector<std::pair<std::string, std::int32_t>> store;
    /// The day the launch's daily run was drawn from. A recording that names none was made before there was
    /// a daily run, and plays on a fixed day: never on the clock's.
    std::string date{daily::kFixedDate};
};

Header headerFor(const LaunchStart& start);
/// The start a header describes, or a line that says what in it is wrong.
std::optional<LaunchStart> startFrom(const Header& header, std::string& error);
/// The options of a playback launch: the recorded seed, day and settings over an empty store in memory.
LaunchOptions playbackOptions(const LaunchStart& start, std::filesystem::path contentRoot);
/// Puts the recorded progress in the store and the choices it kept in the launch record, sets the screen and
/// loads the first scene.
void begin(Engine& engine, const LaunchStart& start);

}  // namespace tarmac::replay
