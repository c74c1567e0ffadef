#pragma once
/// The capsule that carries a walking character, as the rules see it.
#include <functional>

#include "host/component.hpp"
#include "host/math.hpp"

namespace tarmac {

class CharacterMover final : public Part {
public:
    static constexpr const char* kKind = "characterMover";
    const char* kind() const override { return kKind; }

    /// Moves the object by a displacement in world units. With physics attached, `motor` sweeps the capsule
    /// and stops it at obstacles; without physics the object simply moves.
    void move(Vec3 displacement) {
        if (motor)
            motor(displacement);
        else
            object().setPosition(object().position() + displacement);
    }

    /// Set by the physics adaptor for the capsule it builds for this part.
    std::function<void(Vec3)> motor;
};

}  // namespace tarmac
