/*
 * Checks that a recorder which has already taken one full frame records ten thousand more without
 * a counted heap allocation.
 */
#include <gtest/gtest.h>

#include "engine/replay/replay_file.hpp"
#include "tests/support/heap_counter.hpp"

namespace tarmac::replay {
namespace {

TEST(ReplayRecorder, SteadyFramesAllocateNothing) {
    Recorder recorder;
    std::vector<Touch> touches{{1, TouchPhase::Moved, {100, 50}, {2, 0}},
                               {2, TouchPhase::Stationary, {900, 60}, {}}};
    const std::vector<InputEvent> press{{InputEvent::Kind::Press, "Canvas/Gas", ""}};
    DrivingInput driving{1, 0, 0, false};
    // This warm-up frame holds both touches and the press, so storage made on first use is not
    // counted against the loop.
    recorder.frame(16'667, driving, touches, press);

    const long before = test::allocationCount();
    for (int i = 0; i < 10'000; ++i) {
        driving.steer = (i % 50) / 50.0f;
        touches[0].position.x = 100.0f + static_cast<float>(i % 300);
        recorder.frame(16'600 + static_cast<std::uint32_t>(i % 90), driving, touches,
                       i % 500 ? std::span<const InputEvent>{} : press);
    }
    EXPECT_EQ(test::allocationCount(), before);
}

}  // namespace
}  // namespace tarmac::replay
