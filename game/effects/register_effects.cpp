#include "game/effects/register_effects.hpp"

#include "game/effects/flashers.hpp"
#include "game/effects/spinners.hpp"

namespace tarmac {

namespace {
template <class T>
void add(ClassRegistry& r, const char* name) {
    r.add<T>(name, [](ClassBuilder<T>& c) { T::describe(c); });
}
}  // namespace

void registerEffects(ClassRegistry& registry) {
    add<PoliceLightBlue>(registry, "PoliceLightBlue");
    add<PoliceLightRed>(registry, "PoliceLightRed");
    add<TimerScript>(registry, "TimerScript");
    add<Rotate>(registry, "Rotate");
    add<WheelRotate>(registry, "WheelRotate");
    add<LoadRotate>(registry, "LoadRotate");
}

}  // namespace tarmac
