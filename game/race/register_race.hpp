#pragma once
/// The race and challenge rules, for the game registry.
#include "host/reflect.hpp"

namespace tarmac {

void registerRace(ClassRegistry& registry);

}  // namespace tarmac
