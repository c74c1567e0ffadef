#pragma once
/// Plugs the Bullet physics layer into a launch.
#include "engine/core/launch.hpp"

namespace tarmac {

void attachPhysics(Launch& launch);

}  // namespace tarmac
