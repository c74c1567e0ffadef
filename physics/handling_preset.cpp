#include "physics/handling_preset.hpp"

namespace tarmac::physics {

// clang-format off
const std::array<HandlingTuning, kHandlingPresetCount> kHandlingTable = {{
    //          front  rear  hb    steer  engine  front  brake  hbrake  top   trac  roll  down  stab  mass
    //          grip   grip  rear  deg    N       drive  N      N       km/h  help  infl  force help  scale
    /* Simulator  */ {2.0f, 2.6f, 2.6f, 30.f, 5000.f, 0.0f, 9000.f, 2000.f, 190.f, 0.3f, 0.20f, 0.6f, 1.5f, 1.0f},
    /* Racing     */ {2.6f, 2.8f, 1.6f, 28.f, 7000.f, 0.0f, 11000.f, 3000.f, 250.f, 0.5f, 0.12f, 1.5f, 1.0f, 1.0f},
    /* SemiArcade */ {2.6f, 3.0f, 2.2f, 34.f, 6000.f, 0.5f, 10000.f, 3000.f, 210.f, 0.9f, 0.05f, 1.2f, 3.0f, 1.0f},
    /* Drift      */ {2.2f, 1.7f, 0.5f, 45.f, 7000.f, 0.0f, 9000.f, 5000.f, 200.f, 0.0f, 0.08f, 0.6f, 0.0f, 1.0f},
    /* Fun        */ {2.6f, 2.6f, 1.4f, 40.f, 8000.f, 0.5f, 9000.f, 4000.f, 280.f, 0.8f, 0.00f, 1.0f, 2.0f, 0.7f},
    /* Custom     */ {2.4f, 2.7f, 1.8f, 32.f, 6000.f, 0.2f, 10000.f, 3000.f, 220.f, 0.5f, 0.12f, 1.0f, 1.0f, 1.0f},
}};
// clang-format on

const HandlingTuning& handlingTuning(HandlingPreset preset) {
    auto row = static_cast<unsigned>(preset);
    return kHandlingTable[row < kHandlingTable.size() ? row : 0];
}

}  // namespace tarmac::physics
