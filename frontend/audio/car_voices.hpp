#pragma once
/// The driven car's running sounds, synthesised sample by sample: the engine, whose note follows its speed
/// in rpm (so each gear change drops it) and grows harsher under throttle, and the squeal of sliding tyres.
#include <cstdint>

#include "frontend/car_readout.hpp"

namespace tarmac::frontend {

struct CarSound {
    bool engineOn = false;
    /// Engine revolutions a minute, and the throttle 0 to 1.
    float rpm = 0, throttle = 0;
    /// 0 (tyres gripping) to 1 (sliding hard).
    float squeal = 0;
};

/// How the driven car sounds: its engine while it can be driven, its tyres while they slide at speed.
CarSound carSound(const CarReadout& car, bool driving);

/// The engine's firing note in Hz at an engine speed: a four-cylinder fires twice a revolution.
float engineNotePitch(float rpm);

class CarVoices {
public:
    explicit CarVoices(int sampleRate) : rate_(static_cast<float>(sampleRate)) {}
    /// Takes effect smoothly over the next few milliseconds, so a jump in rpm never clicks.
    void set(const CarSound& sound) { target_ = sound; }
    /// The next sample, about -0.3 to 0.3.
    float next();

private:
    float rate_;
    CarSound target_;
    float pitch_ = 0, engineLevel_ = 0, grit_ = 0, squealLevel_ = 0;
    float enginePhase_ = 0, squealPhase_ = 0, wobblePhase_ = 0;
    std::uint32_t noise_ = 0x12345679u;
    float rumble_ = 0;
};

}  // namespace tarmac::frontend
