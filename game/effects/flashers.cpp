/*
 * Binds the paired lights' fields and, each frame, advances the phase clock before reading its
 * parity, so the pairs switch together.
 */
#include "game/effects/flashers.hpp"

namespace tarmac {

void TimerScript::describe(ClassBuilder<TimerScript>& c) {
    describeTime(c);
    c.family("S{n}Light{k}", &TimerScript::S, 1, 1);
    c.family("J{n}Light{k}", &TimerScript::J, 1, 1);
    describePhase(c);
}

void TimerScript::update() {
    tick(host());
    // After 0.5 s the phase is 2.5, cut to 2: even.
    const bool even = evenPhase();
    auto show = [even](std::array<Handle<SceneObject>, 2>& pair) {
        pair[0]->setActive(even);
        pair[1]->setActive(!even);
    };
    for (auto& pair : S)
        show(pair);
    for (auto& pair : J)
        show(pair);
}

}  // namespace tarmac
