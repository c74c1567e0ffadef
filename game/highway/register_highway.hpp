#pragma once
/// The road tiles, the traffic and the run's damage and records, for the game registry.
#include "host/reflect.hpp"

namespace tarmac {

void registerHighway(ClassRegistry& registry);

}  // namespace tarmac
