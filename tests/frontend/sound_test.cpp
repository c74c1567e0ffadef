// Each sound source gets a clip that fits its role.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frontend/sound_synth.hpp"

namespace tarmac::frontend {
namespace {

TEST(SoundRoles, ClipNamesThenObjectNamesChooseTheRole) {
    struct Case {
        const char* clip;
        const char* object;
        SoundRole want;
    } cases[] = {
        {"horn", "Anything", SoundRole::Horn},
        {"", "CarHorn", SoundRole::Horn},
        {"next", "NextSound", SoundRole::Click},
        {"coin", "", SoundRole::Coin},
        {"", "CheckpostSound", SoundRole::Checkpost},
        {"", "CarDoorOpen", SoundRole::Door},
        {"clockTick", "", SoundRole::Clock},
        {"", "WinSound", SoundRole::Win},
        {"", "LoseSound", SoundRole::Lose},
        {"crash", "", SoundRole::Damage},
        {"purchase", "", SoundRole::Purchase},
        {"", "FailSound", SoundRole::Failure},
        // The clip's word wins over the object's.
        {"coin", "CarHorn", SoundRole::Coin},
        {"", "", SoundRole::Click},
    };
    for (const Case& c : cases)
        EXPECT_EQ(soundRole(c.clip, c.object), c.want)
            << "clip '" << c.clip << "' object '" << c.object << "'";
}

TEST(SoundRoles, EveryClipIsShortAudibleAndWithinRange) {
    for (int i = 0; i <= static_cast<int>(SoundRole::Failure); ++i) {
        std::vector<float> clip = synthesize(static_cast<SoundRole>(i), 44100);
        ASSERT_FALSE(clip.empty()) << i;
        EXPECT_LE(clip.size(), 44100u) << "a clip is at most a second long: " << i;
        float peak = 0;
        for (float s : clip)
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.1f) << i;
        EXPECT_LE(peak, 1.0f) << i;
    }
    // The horn loops while it is held, so its end runs into its start without a jump.
    std::vector<float> horn = synthesize(SoundRole::Horn, 44100);
    EXPECT_LT(std::fabs(horn.back() - horn.front()), 0.1f);
    EXPECT_LT(engineHumPitch(0), engineHumPitch(20));
}

}  // namespace
}  // namespace tarmac::frontend
