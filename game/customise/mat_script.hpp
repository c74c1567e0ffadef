#pragma once
/// A colour fader: keeps blending its own object's material towards a colour drawn at random, and draws a new
/// one about every five seconds. The first access to the material gives the object a private copy, so the
/// fade shows on this object alone.
#include <vector>

#include "host/component.hpp"
#include "host/math.hpp"
#include "host/reflect.hpp"
#include "host/render.hpp"
#include "host/routine.hpp"

namespace tarmac {

class MatScript final : public Behaviour {
public:
    /// White, black, red, green, blue and magenta; only the first five are ever drawn.
    std::vector<Color> colors;
    Handle<Renderer> thisRend;
    /// Seconds per target.
    float transitionTime = 5;

    /// The fade routine's own state: the target, and the progress through it from 0 to 1.
    Color newColor;
    float transitionRate = 0;

    void start() override;

    static void describe(ClassBuilder<MatScript>& c);

private:
    Routine fade();
};

}  // namespace tarmac
