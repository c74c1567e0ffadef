#pragma once
/// The police lights, the blinking light pairs and the spinners, for the game registry.
#include "host/reflect.hpp"

namespace tarmac {

void registerEffects(ClassRegistry& registry);

}  // namespace tarmac
