#include "frontend/audio/car_voices.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

namespace {
constexpr float kTwoPi = 6.2831853f;
}  // namespace

CarSound carSound(const CarReadout& car, bool driving) {
    CarSound s;
    if (!car.present) return s;
    s.engineOn = driving;
    s.rpm = car.rpm;
    s.throttle = driving ? car.throttle : 0;
    float slide = 0;
    for (const WheelReadout& w : car.wheels)
        if (w.sliding())
            slide = std::max(slide, std::clamp(0.4f + 2 * (std::fabs(w.slip) - kSlideSlip), 0.0f, 1.0f));
    // A slide at walking pace makes no sound.
    s.squeal = slide * std::clamp((std::fabs(car.speed) - 2) / 6, 0.0f, 1.0f);
    return s;
}

float engineNotePitch(float rpm) {
    return 2.0f * std::clamp(std::isfinite(rpm) ? rpm : 0.0f, 600.0f, 9000.0f) / 60.0f;
}

float CarVoices::next() {
    // One-pole glides, about 15 ms for the level and 40 ms for the pitch.
    float glide = 1.0f / (0.015f * rate_), bend = 1.0f / (0.04f * rate_);
    float throttle = std::clamp(std::isfinite(target_.throttle) ? target_.throttle : 0.0f, 0.0f, 1.0f);
    float wantLevel = target_.engineOn ? 0.10f + 0.07f * throttle : 0.0f;
    engineLevel_ += (wantLevel - engineLevel_) * glide;
    grit_ += (throttle - grit_) * glide;
    float pitch = engineNotePitch(target_.rpm);
    pitch_ = pitch_ > 0 ? pitch_ + (pitch - pitch_) * bend : pitch;
    float squeal = std::clamp(std::isfinite(target_.squeal) ? target_.squeal : 0.0f, 0.0f, 1.0f);
    squealLevel_ += (0.22f * squeal - squealLevel_) * glide;
    // Once faded below hearing, a voice that was let go stops.
    if (!target_.engineOn && engineLevel_ < 1e-3f) engineLevel_ = 0;
    if (squeal <= 0 && squealLevel_ < 1e-3f) squealLevel_ = 0;

    noise_ = noise_ * 1664525u + 1013904223u;
    float white = static_cast<float>(noise_ >> 8) / 8388608.0f - 1.0f;
    float out = 0;
    if (engineLevel_ > 1e-4f) {
        // Two turns before it wraps, for the half-order rumble.
        enginePhase_ = std::fmod(enginePhase_ + kTwoPi * pitch_ / rate_, 2 * kTwoPi);
        float p = enginePhase_;
        // The firing note with its half-order rumble and a few harmonics; throttle brings the upper ones up.
        float tone = std::sin(p) + 0.6f * std::sin(2 * p) + (0.25f + 0.35f * grit_) * std::sin(3 * p) +
                     0.35f * std::sin(0.5f * p) + (0.1f + 0.2f * grit_) * std::sin(5 * p);
        rumble_ += (white - rumble_) * 0.05f;
        out += engineLevel_ * (0.45f * std::tanh(1.5f * tone) + 0.25f * rumble_ * grit_);
    }
    if (squealLevel_ > 1e-4f) {
        // A rubber squeal: a high note that wavers, roughened with noise.
        wobblePhase_ = std::fmod(wobblePhase_ + kTwoPi * 7.0f / rate_, kTwoPi);
        float hz = 1050.0f + 90.0f * std::sin(wobblePhase_);
        squealPhase_ = std::fmod(squealPhase_ + kTwoPi * hz / rate_, kTwoPi);
        float s = std::sin(squealPhase_) + 0.35f * std::sin(2.02f * squealPhase_);
        out += squealLevel_ * s * (0.75f + 0.25f * white);
    }
    return out;
}

}  // namespace tarmac::frontend
