#include "game/customise/mat_script.hpp"

#include <algorithm>

#include "host/host.hpp"

namespace tarmac {

namespace {
/// Entries drawn: [0, 5) leaves out the last colour, magenta.
constexpr int kDrawnColours = 5;

Color lerp(Color from, Color to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}
}  // namespace

void MatScript::describe(ClassBuilder<MatScript>&) {
    // Nothing is bound from the scene data: the colours and the time are the fader's own.
}

void MatScript::start() {
    Renderer* own = object().get<Renderer>();
    if (!own) throw FaultyBinding("no renderer on the fader's own object");
    thisRend = own;
    colors = {{1, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}};
    startRoutine(fade());
}

Routine MatScript::fade() {
    while (true) {
        newColor = colors[static_cast<std::size_t>(host().randomRange(0, kDrawnColours))];
        transitionRate = 0;
        do {
            // The first call makes the private copy; later ones find it.
            Material& own = thisRend->material();
            const float dt = host().deltaTime();
            own.setColor(lerp(own.color(), newColor, dt * transitionRate));
            transitionRate += dt / transitionTime;
            co_await NextFrame{};
        } while (transitionRate < 1);
        co_await NextFrame{};
    }
}

}  // namespace tarmac
