#pragma once
/// The vehicle package's controller on a drivable car, as the rules see it.
#include <cstdint>
#include <string>

#include "host/component.hpp"
#include "host/math.hpp"

namespace tarmac {

class CarRig final : public Part {
public:
    static constexpr const char* kKind = "carRig";
    const char* kind() const override { return kKind; }

    /// Gates the player's input; the rules switch it off while the driver is out of the car.
    bool canBeControlled = true;
    /// The player's car: it reads the driving input and publishes the drift flag. The rig that the open-world
    /// controller selects counts as driven too.
    bool driven = false;

    // Scene data, read once when the car's body is built.
    /// Metres: the chassis box, whole width, height and length.
    Vec3 size{1.8f, 0.9f, 4.2f};
    /// Kilograms, before the handling preset's mass scale.
    float mass = 1200;
    int layer = 0;
    std::uint32_t mask = 0xFFFFFFFFu;
    /// An opponent's route: the path of an object whose children, in order, are its waypoints. A car with a
    /// route and not driven drives itself along it at `cruiseKmh`, looping when `loop` is set.
    std::string route;
    float cruiseKmh = 70;
    bool loop = true;

    /// Kilometres per hour over the ground as of the last physics step, negative backwards.
    float speedKmh() const { return speedKmh_; }
    /// Whether the car slid sideways in the last physics step.
    bool drifting() const { return drifting_; }
    /// Called by the vehicle package after each step.
    void publish(float speedKmh, bool drifting) {
        speedKmh_ = speedKmh;
        drifting_ = drifting;
    }

private:
    float speedKmh_ = 0;
    bool drifting_ = false;
};

}  // namespace tarmac
