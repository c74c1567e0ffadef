#include "frontend/effects/skid_marks.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

namespace {
/// Metres: the width of a tyre's mark, and how far over the road it lies so it never flickers into it.
constexpr float kWidth = 0.24f, kLift = 0.03f;
}  // namespace

void SkidMarks::clear() {
    next_ = count_ = 0;
    laying_ = {};
}

void SkidMarks::lay(Vec3 from, Vec3 to, float darkness) {
    Vec3 d = to - from;
    float run = std::hypot(d.x, d.z);
    float heading = run > 0 ? std::atan2(d.x, d.z) * kRadToDeg : 0;
    float pitch = -std::atan2(d.y, std::max(run, 1e-4f)) * kRadToDeg;
    Quat q = Quat::euler({pitch, heading, 0});
    Vec3 centre = (from + to) * 0.5f + Vec3{0, kLift, 0};
    // Slightly longer than the gap between marks, so a trail reads as one strip.
    Vec3 size{kWidth, 1, length(d) + 0.06f};
    ring_[next_] = {
        {MeshShape::Plane, transform(centre, q, size), normalTransform(q, size), {0.05f, 0.05f, 0.05f, 1}},
        clock_,
        darkness};
    next_ = (next_ + 1) % kCapacity;
    count_ = std::min(count_ + 1, kCapacity);
}

void SkidMarks::update(const CarReadout& car, float dt) {
    clock_ += std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f;
    // The oldest marks sit at the back of the ring; those past their life leave it.
    while (count_ > 0 && clock_ - ring_[(next_ + kCapacity - count_) % kCapacity].laid >= kLife)
        --count_;

    for (std::size_t w = 0; w < car.wheels.size(); ++w) {
        const WheelReadout& wheel = car.wheels[w];
        if (!car.present || !wheel.sliding()) {
            laying_[w] = false;
            continue;
        }
        if (!laying_[w]) {
            laying_[w] = true;
            laid_[w] = wheel.contact;
            continue;
        }
        float run = length(wheel.contact - laid_[w]);
        // A jump (a car put somewhere else) starts a new trail instead of a strip across the map.
        if (run > 8 * kMarkLength + 5) {
            laid_[w] = wheel.contact;
            continue;
        }
        if (run < kMarkLength) continue;
        lay(laid_[w], wheel.contact, std::clamp(0.45f + (std::fabs(wheel.slip) - kSlideSlip), 0.45f, 0.9f));
        laid_[w] = wheel.contact;
    }
}

void SkidMarks::draw(std::vector<DrawItem>& out) const {
    for (std::size_t i = 0; i < count_; ++i) {
        const Mark& m = ring_[(next_ + kCapacity - count_ + i) % kCapacity];
        out.push_back(m.strip);
        out.back().color.a = m.darkness * std::clamp((kLife - (clock_ - m.laid)) / kFade, 0.0f, 1.0f);
    }
}

}  // namespace tarmac::frontend
