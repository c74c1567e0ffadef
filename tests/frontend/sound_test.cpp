// Each sound source gets a clip that fits its role.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frontend/audio_output.hpp"
#include "frontend/sound_synth.hpp"

namespace tarmac::frontend {
namespace {

// Checks the path from a sound's names or a car's readings to samples: names choose a role, a role
// is synthesized into a clip, car readings become a CarSound, and AudioOutput mixes them all. No
// test listens to a device; the mixing test pulls samples itself and judges them by their peak.
// That test is one long sequence on a single output, so each step starts from what the earlier
// ones left playing.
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
    // The loop casts every number from 0 to Failure, so a role declared after Failure would not be
    // visited until this bound is moved.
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
    // The last sample is followed by the first when the clip repeats, and a large gap between them
    // would be heard as a click on every pass.
    EXPECT_LT(std::fabs(horn.back() - horn.front()), 0.1f);
}

TEST(CarSounds, TheEngineRunsWhileDrivenAndTheTyresSquealOnlyInAFastSlide) {
    // All wheels share one slip and stay on the ground, with rpm and throttle fixed, so the cases
    // differ only in speed and slip.
    auto car = [](float speed, float slip) {
        CarReadout c;
        c.present = true;
        c.speed = speed;
        c.rpm = 3000;
        c.throttle = 1;
        for (WheelReadout& w : c.wheels) {
            w.onGround = true;
            w.slip = slip;
        }
        return c;
    };
    // Slip counts by size, not sign: -0.6 squeals at speed 20, while 0.6 at speed 1 does not. The
    // engine depends on someone driving, the squeal does not.
    struct Case {
        const char* what;
        CarReadout car;
        bool driving;
        bool engine, squeal;
    } cases[] = {
        {"no car", CarReadout{}, true, false, false},
        {"driving on grip", car(20, 0.05f), true, true, false},
        {"driving in a slide", car(20, -0.6f), true, true, true},
        {"a slide at walking pace", car(1, 0.6f), true, true, false},
        {"the driver out, the car sliding on", car(20, 0.6f), false, false, true},
    };
    for (const Case& c : cases) {
        CarSound s = carSound(c.car, c.driving);
        EXPECT_EQ(s.engineOn, c.engine) << c.what;
        EXPECT_EQ(s.squeal > 0, c.squeal) << c.what;
    }
    EXPECT_LT(engineNotePitch(900), engineNotePitch(6000));
    // A broken rpm reading must still give a usable pitch, since a NaN would spread to every
    // sample computed from it.
    EXPECT_TRUE(std::isfinite(engineNotePitch(NAN)));
}

}  // namespace
}  // namespace tarmac::frontend

namespace tarmac::frontend {
namespace {

/// Mixes a stretch of output by hand, without a sound device.
std::vector<float> mixed(AudioOutput& audio, int frames) {
    // One float per frame. Each call moves playback on, so calls whose result is dropped still
    // matter: they let time pass.
    std::vector<float> out(static_cast<std::size_t>(frames));
    audio.mix(out.data(), frames);
    return out;
}

float peak(const std::vector<float>& v) {
    float p = 0;
    for (float s : v)
        p = std::max(p, std::fabs(s));
    return p;
}

TEST(AudioMix, ClipsPlayOnceLoopsGoOnAndPauseAndVolumeSilence) {
    AudioOutput audio(false);
    audio.play(1, SoundRole::Coin, false, 1);
    EXPECT_GT(peak(mixed(audio, 4410)), 0.1f);
    // One second of output outlasts the coin, as clips are at most a second long.
    mixed(audio, AudioOutput::kSampleRate);
    EXPECT_FALSE(audio.playing(1)) << "a one-shot clip ends";
    EXPECT_EQ(peak(mixed(audio, 1024)), 0);

    audio.play(2, SoundRole::Horn, true, 1);
    // Three seconds is at least three times the clip's length, so only a source that wraps round
    // is still playing.
    mixed(audio, 3 * AudioOutput::kSampleRate);
    EXPECT_TRUE(audio.playing(2));
    EXPECT_GT(peak(mixed(audio, 1024)), 0.1f) << "a held horn goes on past its clip";
    // The finished coin and its id 1 must not be listed.
    EXPECT_EQ(audio.looping(), std::vector<std::uint64_t>{2});

    audio.setPaused(true);
    EXPECT_EQ(peak(mixed(audio, 1024)), 0) << "the global pause silences everything";
    audio.setPaused(false);
    audio.setMasterVolume(0.5f);
    float half = peak(mixed(audio, 4410));
    audio.setMasterVolume(1);
    float full = peak(mixed(audio, 4410));
    // The two peaks come from different stretches of the horn, so they match only within a
    // tolerance.
    EXPECT_NEAR(half, full / 2, 0.02f);
    // The horn has to be gone before the car is tested, or its peak would hide a missing hum.
    audio.stop(2);
    EXPECT_EQ(peak(mixed(audio, 1024)), 0);

    audio.setCar({true, 3000, 0.5f, 0});
    EXPECT_GT(peak(mixed(audio, 4410)), 0.05f) << "the hum sounds while a car is driven";
    audio.setCar({});
    // This stretch is thrown away because it holds the fade. The next one must be exactly 0, so
    // the fade has to reach silence and not merely approach it.
    mixed(audio, 4410);
    EXPECT_EQ(peak(mixed(audio, 1024)), 0) << "the engine fades out, without a click, and is silent";
    // With the engine off and only the last field, the squeal, set, the sound heard can come from
    // nothing but the tyres.
    audio.setCar({false, 0, 0, 1});
    EXPECT_GT(peak(mixed(audio, 4410)), 0.05f) << "sliding tyres squeal";
}

}  // namespace
}  // namespace tarmac::frontend
