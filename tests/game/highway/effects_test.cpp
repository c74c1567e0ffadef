// Police lights and light pairs on the phase clock, and the spinners.
#include <gtest/gtest.h>

#include "host/scene_parts.hpp"
#include "tests/game/highway/highway_engine.hpp"

namespace tarmac::test {
namespace {

class Effects : public testing::Test {
protected:
    Effects() : h(kFixtures, "scenes/effects.json") {}

    /// Loads the scene and runs its first frame: the phase clock starts there.
    void start(int policeOn) {
        h.state().PoliceLightBlue.PoliceLightOn = policeOn;
        h.state().PoliceLightRed.PoliceLightOn = policeOn;
        h.load();
        h.frame();
    }
    /// Moves the clock to `t` seconds after the scene start, in one frame.
    void at(double t) {
        h.frame(t - elapsed_);
        elapsed_ = t;
    }
    float intensity(std::string_view path) { return h.object(path).get<Light>()->intensity; }

    HighwayEngine h;
    double elapsed_ = 0;
};

TEST_F(Effects, PoliceLightsTakeTurnsBlueFirst) {
    start(1);
    struct Case {
        double t;
        float blue, red;
    };
    for (Case c : {Case{0, 50, 0}, Case{0.1, 50, 0}, Case{0.3, 0, 50}, Case{0.45, 50, 0}, Case{0.7, 0, 50}}) {
        SCOPED_TRACE(c.t);
        at(c.t);
        EXPECT_EQ(intensity("Blue"), c.blue);
        EXPECT_EQ(intensity("Red"), c.red);
    }
}

TEST_F(Effects, PoliceLightsOffStayDarkWhateverThePhase) {
    start(0);
    for (double t : {0.0, 0.1, 0.3}) {
        at(t);
        EXPECT_EQ(intensity("Blue"), 0) << t;
        EXPECT_EQ(intensity("Red"), 0) << t;
    }
    // Turning them on from outside reaches a running scene at once.
    h.state().PoliceLightRed.PoliceLightOn = 1;
    at(0.3);
    EXPECT_EQ(intensity("Red"), 50);
    EXPECT_EQ(intensity("Blue"), 0);
}

TEST_F(Effects, PhaseStandsStillWhilePaused) {
    start(1);
    at(0.3);
    h.engine().setTimeScale(0);
    h.frames(30);
    EXPECT_EQ(intensity("Red"), 50);
}

TEST_F(Effects, LightPairsBlinkAlternately) {
    start(0);
    for (auto [t, firstOn] : {std::pair{0.45, true}, std::pair{0.65, false}, std::pair{0.85, true}}) {
        at(t);
        for (int n = 1; n <= 12; ++n) {
            std::string pair = n <= 10 ? "Sign/S" + std::to_string(n) : "Sign/J" + std::to_string(n - 10);
            SCOPED_TRACE(pair + " at " + std::to_string(t));
            EXPECT_EQ(h.object(pair + "/Light1").activeSelf(), firstOn);
            EXPECT_EQ(h.object(pair + "/Light2").activeSelf(), !firstOn);
        }
    }
}

TEST_F(Effects, SpinnersTurnAboutTheirOwnAxisAtTheirRate) {
    start(0);
    h.frames(9);  // ten frames at 50 per second, the first one included
    constexpr float kTol = 1e-3f;
    EXPECT_NEAR(h.object("Fan").localEulerAngles().z, 40, kTol);  // 4 degrees a frame
    EXPECT_NEAR(h.object("Wheel").localEulerAngles().x, 50, kTol);
    EXPECT_NEAR(h.object("Load").localEulerAngles().y, 40, kTol);
    // Its own z axis, not the scene's: a fan facing along x turns about x in the scene.
    const Quat expected = Quat::euler({0, 90, 0}) * Quat::euler({0, 0, 40});
    const Quat got = h.object("TurnedFan").localRotation();
    const Vec3 up = got.rotate({0, 1, 0}), wanted = expected.rotate({0, 1, 0});
    EXPECT_NEAR(length(up - wanted), 0, kTol);
}

TEST_F(Effects, ASpinnerTurnsFourDegreesEachFrameAt50FramesASecond) {
    start(0);
    float before = h.object("Fan").localEulerAngles().z;
    for (int i = 0; i < 5; ++i) {
        h.frame(0.02);
        float now = h.object("Fan").localEulerAngles().z;
        EXPECT_NEAR(now - before, 4, 1e-3);
        before = now;
    }
}

}  // namespace
}  // namespace tarmac::test
