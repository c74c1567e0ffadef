#include "physics/handling_preset.hpp"

namespace tarmac::physics {

// clang-format off
const std::array<HandlingTuning, kHandlingPresetCount> kHandlingTable = {{
    //               grip         hb    steer | engine             gears           | drive | brakes N       |
    //               front rear   rear  deg   | N·m   redline  n   first  top km/h | front | foot    hand   |
    //               losses: engine N·m, drag m², rolling | help: traction, roll, downforce, stability, mass
    /* Simulator  */ {2.0f, 2.6f, 2.6f, 30.f, 145.f, 6500.f, 5, 50.f, 190.f, 0.0f, 10500.f, 2000.f,
                      75.f, 0.62f, 0.015f, 0.3f, 0.20f, 0.6f, 1.5f, 1.0f},
    /* Racing     */ {2.6f, 2.8f, 1.6f, 28.f, 210.f, 7500.f, 6, 60.f, 245.f, 0.0f, 12500.f, 3000.f,
                      55.f, 0.55f, 0.012f, 0.5f, 0.12f, 1.5f, 1.0f, 1.0f},
    /* SemiArcade */ {2.6f, 3.0f, 2.2f, 34.f, 210.f, 7000.f, 6, 55.f, 215.f, 0.5f, 13000.f, 3000.f,
                      80.f, 0.60f, 0.015f, 0.9f, 0.05f, 1.2f, 3.0f, 1.0f},
    /* Drift      */ {2.2f, 1.7f, 0.5f, 45.f, 185.f, 7500.f, 5, 60.f, 195.f, 0.0f, 12200.f, 5000.f,
                      65.f, 0.62f, 0.015f, 0.0f, 0.08f, 0.6f, 0.0f, 1.0f},
    /* Fun        */ {2.6f, 2.6f, 1.4f, 40.f, 210.f, 8000.f, 6, 65.f, 260.f, 0.5f, 11500.f, 4000.f,
                      50.f, 0.50f, 0.012f, 0.8f, 0.00f, 1.0f, 2.0f, 0.7f},
    /* Custom     */ {2.4f, 2.7f, 1.8f, 32.f, 230.f, 7000.f, 6, 55.f, 220.f, 0.2f, 10000.f, 3000.f,
                      45.f, 0.60f, 0.015f, 0.5f, 0.12f, 1.0f, 1.0f, 1.0f},
}};
// clang-format on

const HandlingTuning& handlingTuning(HandlingPreset preset) {
    auto row = static_cast<unsigned>(preset);
    return kHandlingTable[row < kHandlingTable.size() ? row : 0];
}

}  // namespace tarmac::physics
