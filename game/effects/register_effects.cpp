/*
 * Registers the flashing lights and spinners by name; apart from TimerScript, each class is an
 * alias of a template bound to its own row.
 */
#include "game/effects/register_effects.hpp"

#include "game/effects/flashers.hpp"
#include "game/effects/spinners.hpp"

namespace tarmac {

void registerEffects(ClassRegistry& registry) {
    registry.add<PoliceLightBlue>("PoliceLightBlue");
    registry.add<PoliceLightRed>("PoliceLightRed");
    registry.add<TimerScript>("TimerScript");
    registry.add<Rotate>("Rotate");
    registry.add<WheelRotate>("WheelRotate");
    registry.add<LoadRotate>("LoadRotate");
}

}  // namespace tarmac
