#pragma once
/// The game as the engine sees it: every behaviour class by name, and a fresh cross-scene record per launch.
#include <memory>

#include "host/launch_state.hpp"
#include "host/reflect.hpp"

namespace tarmac {

/// The one registry of the game's classes, built on first use.
const ClassRegistry& gameRegistry();
std::unique_ptr<LaunchState> makeLaunchState();

}  // namespace tarmac
