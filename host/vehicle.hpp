#pragma once
/// The vehicle package's controller on a drivable car, as the rules see it.
#include "host/component.hpp"

namespace tarmac {

class CarRig final : public Part {
public:
    static constexpr const char* kKind = "carRig";
    const char* kind() const override { return kKind; }

    /// Gates the player's input; the rules switch it off while the driver is out of the car.
    bool canBeControlled = true;
};

}  // namespace tarmac
