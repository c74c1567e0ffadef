#pragma once
/// A critically damped spring, stepped in closed form: it settles on its target without overshoot, and a
/// long frame (a stall) cannot make it ring or blow up the way a plain integration step would.
#include <cmath>

#include "host/math.hpp"

namespace tarmac::frontend {

/// One value following a target. `settle` is the time in seconds to cover most of the way (about 85%).
struct Spring {
    float value = 0, velocity = 0;

    float step(float target, float settle, float dt) {
        if (!(dt > 0) || !(settle > 0)) return value;
        float omega = 2.0f / settle;
        float x = omega * dt;
        float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = value - target;
        float push = (velocity + omega * change) * dt;
        velocity = (velocity - omega * push) * decay;
        value = target + (change + push) * decay;
        return value;
    }
};

/// Three springs, one per axis.
struct Spring3 {
    Spring x, y, z;

    Vec3 value() const { return {x.value, y.value, z.value}; }
    void reset(Vec3 at) { *this = {{at.x, 0}, {at.y, 0}, {at.z, 0}}; }
    Vec3 step(Vec3 target, float settle, float dt) {
        return {x.step(target.x, settle, dt), y.step(target.y, settle, dt), z.step(target.z, settle, dt)};
    }
};

/// Degrees wrapped to -180 … 180.
inline float wrapDegrees(float degrees) {
    float r = std::fmod(degrees + 180.0f, 360.0f);
    return (r < 0 ? r + 360.0f : r) - 180.0f;
}

}  // namespace tarmac::frontend
