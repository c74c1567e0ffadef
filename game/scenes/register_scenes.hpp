#pragma once
/// The driving scenes' classes: the four scene controllers, the eight spawn placements, and the on-foot
/// players.
#include "host/reflect.hpp"

namespace tarmac {

void registerScenes(ClassRegistry& registry);

}  // namespace tarmac
