/*
 * Keeps puffs in a fixed ring where age alone tells a live puff from a free slot. An update moves
 * the live puffs first and then adds new ones at the sliding wheels, so a new puff is still at age
 * 0, and fully transparent, when first drawn.
 */
#include "frontend/effects/tyre_smoke.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

float TyreSmoke::jitter() {
    // Unsigned arithmetic wraps here; the top 24 bits, 0 to 16777215, divided by 8388608 and less
    // 1 give -1 to just under 1.
    noise_ = noise_ * 1664525u + 1013904223u;
    return static_cast<float>(noise_ >> 8) / 8388608.0f - 1.0f;
}

void TyreSmoke::clear() {
    for (Puff& p : ring_)
        p.age = kLife;
    owed_ = {};
}

std::size_t TyreSmoke::count() const {
    return static_cast<std::size_t>(
        std::count_if(ring_.begin(), ring_.end(), [](const Puff& p) { return p.age < kLife; }));
}

void TyreSmoke::update(const CarReadout& car, float dt) {
    // At most half a second counts, so one long frame adds no more than 18 puffs a wheel, 72 for
    // four, within the ring's 160.
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, 0.5f) : 0.0f;
    // Rising warm air slows as it spreads.
    float slowing = std::exp(-1.6f * dt);
    Vec3 lift{0, 0.5f * dt, 0};
    for (Puff& p : ring_) {
        if (p.age >= kLife) continue;
        p.age += dt;
        p.position += p.velocity * dt;
        p.velocity = p.velocity * slowing + lift;
    }
    for (std::size_t w = 0; w < car.wheels.size(); ++w) {
        const WheelReadout& wheel = car.wheels[w];
        if (!car.present || !wheel.sliding()) {
            owed_[w] = 0;
            continue;
        }
        float hard = std::clamp((std::fabs(wheel.slip) - kSlideSlip) * 2 + 0.5f, 0.5f, 1.0f);
        // At the slip threshold hard is 0.5, so at 60 frames a second each frame owes 0.3 and the
        // first puff leaves on the fourth.
        owed_[w] += kRate * hard * dt;
        for (; owed_[w] >= 1; owed_[w] -= 1) {
            Vec3 drift{jitter() * 0.6f, 0.9f + 0.4f * jitter(), jitter() * 0.6f};
            ring_[next_] = {wheel.contact + Vec3{0, 0.25f, 0}, drift, 0, 0.2f + 0.15f * hard};
            next_ = (next_ + 1) % kCapacity;
        }
    }
}

void TyreSmoke::draw(std::vector<DrawItem>& out) const {
    for (const Puff& p : ring_) {
        if (p.age >= kLife) continue;
        float t = p.age / kLife;
        float size = 0.5f + 2.3f * t;
        // Thickest just after it leaves the tyre, then thinning out to nothing.
        float alpha = p.thickness * std::min(1.0f, t * 8) * (1 - t) * (1 - t);
        Vec3 s{size, size * 0.8f, size};
        out.push_back({MeshShape::Sphere,
                       transform(p.position, {}, s),
                       normalTransform({}, s),
                       {0.86f, 0.86f, 0.88f, alpha}});
    }
}

}  // namespace tarmac::frontend
