// The light a frame is drawn in: a scene's look, or the plain daylight of a scene without one; and how many
// samples a pixel the scene's edges get.
#include <gtest/gtest.h>

#include "built_scene.hpp"
#include "frontend/render/lighting.hpp"
#include "frontend/render/multisample.hpp"

namespace tarmac::frontend {
namespace {

// Tests build a scene out of objects, then call read to turn it into lighting. The scene's parts
// are changed in place, so a test can alter one and read again.
class LightingTest : public ::testing::Test {
protected:
    Lighting read() {
        // The same frame is filled again on each read, so nothing gathered earlier may linger; the
        // hidden look below depends on that.
        gatherScene(scene.world(), frame);
        return lightingOf(frame);
    }
    // The colour stays at its default, which the tests expect to be white: an intensity of 0.5
    // gives a radiance of 0.5 in each channel.
    Light& sun(const char* name, Vec3 euler, float intensity) {
        Light& l = scene.part<Light>(scene.add(name, {}, euler));
        l.type = Light::Type::Sun;
        l.intensity = intensity;
        return l;
    }
    test::BuiltScene scene;
    FrameScene frame;
};

// Directions come out of a rotation and radiances out of a product, so they are compared with a
// small tolerance instead of exactly.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A turn of 90 degrees about x points the forward axis, +z, straight down. The second sun is
// stronger and faces elsewhere, so adding it in or picking the brightest would fail both checks.
// What a sun doesn't set, such as the fog, comes from a default look.
TEST_F(LightingTest, AScenesFirstSunLightsItWhenItHasNoLook) {
    sun("Sun", {90, 0, 0}, 0.5f);
    sun("Other", {0, 0, 0}, 3);
    Lighting l = read();
    expectNear(l.sunDirection, {0, -1, 0});
    expectNear(l.sunRadiance, {0.5f, 0.5f, 0.5f});
    Look day;
    EXPECT_FLOAT_EQ(l.fogDistance, day.fogDistance);
    EXPECT_TRUE(l.sunDisc);
}

// The look's direction is that of the object it sits on, and its radiance is colour times
// intensity: 0.5, 0.6 and 1 times 0.2 give 0.1, 0.12 and 0.2. Ambient and horizon are taken
// unscaled.
TEST_F(LightingTest, ALiveLookReplacesTheSunsAndAHiddenOneDoesNot) {
    sun("Dressing", {50, 30, 0}, 1.1f);
    SceneObject& night = scene.add("Night", {}, {90, 0, 0});
    Look& look = scene.part<Look>(night);
    look.sun = {0.5f, 0.6f, 1, 1};
    look.sunIntensity = 0.2f;
    look.ambient = {0.05f, 0.06f, 0.09f, 1};
    look.horizon = {0.04f, 0.05f, 0.08f, 1};
    look.fogDistance = 300;
    look.glow = 1;
    look.litWindows = 0.5f;
    look.sunDisc = false;

    Lighting l = read();
    expectNear(l.sunDirection, {0, -1, 0});
    expectNear(l.sunRadiance, {0.1f, 0.12f, 0.2f});
    expectNear(l.ambient, {0.05f, 0.06f, 0.09f});
    expectNear(l.horizon, {0.04f, 0.05f, 0.08f});
    EXPECT_FLOAT_EQ(l.fogDistance, 300);
    EXPECT_FLOAT_EQ(l.glow, 1);
    EXPECT_FLOAT_EQ(l.litWindows, 0.5f);
    EXPECT_FALSE(l.sunDisc);

    // With the look's object inactive, the sun that was ignored so far lights the scene again at
    // its own 1.1.
    night.setActive(false);
    expectNear(read().sunRadiance, {1.1f, 1.1f, 1.1f});
}

// Each glow is paired with the lowest and highest share allowed. Equal bounds pin day to exactly 0
// and night to exactly 1, while the two between leave room for tuning the curve.
TEST(LampShare, LampsLightNothingByDaySomeAtDuskAndAllAtNight) {
    // The shipped looks' glow: day, dusk, the showroom, night.
    const std::pair<float, std::pair<float, float>> cases[] = {
        {0.15f, {0, 0}}, {0.5f, {0.2f, 0.6f}}, {0.8f, {0.6f, 0.9f}}, {1, {1, 1}}};
    for (const auto& [glow, range] : cases) {
        SCOPED_TRACE(glow);
        EXPECT_GE(lampShareOf(glow), range.first);
        EXPECT_LE(lampShareOf(glow), range.second);
    }
}

TEST(ChooseLamps, TheNearestLitLampsByNightAndNoneByDay) {
    auto lamp = [](Light::Type type, float z, Vec3 radiance, float range) {
        return LightItem{type, {0, 0, z}, {0, 0, 1}, radiance, range};
    };
    // The three closest entries can't be chosen: a sun at 0, a black lamp at 1 and one without
    // range at 2. That leaves 10, 20 and 30, and the limit of two drops the last.
    const std::vector<LightItem> lights = {
        lamp(Light::Type::Point, 30, {1, 1, 1}, 10),      lamp(Light::Type::Sun, 0, {1, 1, 1}, 10),
        lamp(Light::Type::Spot, 10, {1, 0.9f, 0.8f}, 20), lamp(Light::Type::Point, 1, {0, 0, 0}, 10),
        lamp(Light::Type::Point, 2, {1, 1, 1}, 0),        lamp(Light::Type::Point, 20, {1, 1, 1}, 10)};
    // A night look lights its lamps in full.
    Lighting night = lightingOf(FrameScene{});
    // An empty frame's lighting has its lamps off, so the share is set by hand.
    night.lampShare = lampShareOf(1);
    std::vector<const LightItem*> chosen;
    chooseLamps(lights, night, {0, 0, 0}, 2, chosen);
    ASSERT_EQ(chosen.size(), 2u);
    // The chosen pointers lead into the list passed in, nearest first, so that list must outlive
    // them.
    EXPECT_EQ(chosen[0], &lights[2]);
    EXPECT_EQ(chosen[1], &lights[5]);

    // By day, and in a scene without a look, none of them is lit.
    Lighting day = night;
    day.lampShare = lampShareOf(Look{}.glow);
    for (const Lighting& unlit : {day, lightingOf(FrameScene{})}) {
        // The vector still holds the night's two lamps here, so choosing has to clear it even when
        // no lamp is lit.
        chooseLamps(lights, unlit, {0, 0, 0}, 8, chosen);
        EXPECT_TRUE(chosen.empty());
    }
}

// An empty setting means the same as auto, where the driver's name decides. A software renderer
// must be recognised inside a longer name too, as in the ANGLE case. An unknown word gives no
// samples and an error naming the setting.
TEST(EdgeSamples, HardwareGetsThemSoftwareOnlyWhenAskedAndABadSettingIsNamed) {
    struct Case {
        const char* setting;
        const char* driver;
        int samples;
        bool bad;
    };
    const Case cases[] = {
        {"", "AMD Radeon RX 6600", kEdgeSamples, false},
        {"auto", "llvmpipe (LLVM 15.0.6, 256 bits)", 0, false},
        {"", "softpipe", 0, false},
        {"auto",
         "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", 0,
         false},
        {"on", "llvmpipe (LLVM 15.0.6, 256 bits)", kEdgeSamples, false},
        {"off", "NVIDIA GeForce GTX 1060", 0, false},
        {"4x", "llvmpipe (LLVM 15.0.6, 256 bits)", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " / " + c.driver);
        std::string error;
        EXPECT_EQ(edgeSamples(c.setting, c.driver, error), c.samples);
        EXPECT_EQ(!error.empty(), c.bad);
        if (c.bad) {
            EXPECT_NE(error.find("render.antialias"), std::string::npos) << error;
        }
    }
}

// The player's choice counts only when the launch gives no setting. A bad launch word passes
// through unchanged, so that edgeSamples can report it.
TEST(EdgeSamples, TheLaunchsSettingWinsAndElseThePlayersChoiceReadsInTheSameWords) {
    struct Case {
        const char* launch;
        int choice;
        const char* setting;
    };
    const Case cases[] = {
        {"", 0, "off"}, {"", 1, "on"}, {"", 2, "auto"}, {"off", 1, "off"}, {"on", 2, "on"}, {"4x", 0, "4x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(antialiasSetting(c.launch, c.choice), c.setting) << c.launch << " / " << c.choice;
}

// All four answers hang on the driver's name and must agree on what is software. Neither ANGLE nor
// Mesa in a name is enough, since both also front real graphics chips, as the last two cases show.
TEST(SoftwareFiltering,
     HardwareFiltersTrilinearlyAndAnisotropicallyWithFourShadowTapsSoftwareWithinOneMipLevelWithOne) {
    struct Case {
        const char* driver;
        float anisotropy;
        int shadowTaps;
        int shadowMapSize;
        bool blendMipLevels;
    };
    const Case cases[] = {
        {"AMD Radeon RX 6600", kPrintAnisotropy, 4, 1024, true},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 1, 1, 512, false},
        {"softpipe", 1, 1, 512, false},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", 1, 1,
         512, false},
        {"ANGLE (Qualcomm, Adreno (TM) 740, OpenGL ES 3.2)", kPrintAnisotropy, 4, 1024, true},
        {"Mesa Intel(R) UHD Graphics 620", kPrintAnisotropy, 4, 1024, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printAnisotropy(c.driver), c.anisotropy) << c.driver;
        EXPECT_EQ(shadowTaps(c.driver), c.shadowTaps) << c.driver;
        EXPECT_EQ(shadowMapSize(c.driver), c.shadowMapSize) << c.driver;
        EXPECT_EQ(printsBlendMipLevels(c.driver), c.blendMipLevels) << c.driver;
    }
}

}  // namespace
}  // namespace tarmac::frontend
