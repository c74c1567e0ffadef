// The light a frame is drawn in: a scene's look, or the plain daylight of a scene without one; and how many
// samples a pixel the scene's edges get.
#include <gtest/gtest.h>

#include "built_scene.hpp"
#include "frontend/render/lighting.hpp"
#include "frontend/render/multisample.hpp"

namespace tarmac::frontend {
namespace {

class LightingTest : public ::testing::Test {
protected:
    Lighting read() {
        gatherScene(scene.world(), frame);
        return lightingOf(frame);
    }
    Light& sun(const char* name, Vec3 euler, float intensity) {
        Light& l = scene.part<Light>(scene.add(name, {}, euler));
        l.type = Light::Type::Sun;
        l.intensity = intensity;
        return l;
    }
    test::BuiltScene scene;
    FrameScene frame;
};

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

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

    night.setActive(false);
    expectNear(read().sunRadiance, {1.1f, 1.1f, 1.1f});
}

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

TEST(PrintAnisotropy, HardwareFiltersAnisotropicallySoftwareTrilinearly) {
    const std::pair<const char*, float> cases[] = {
        {"AMD Radeon RX 6600", kPrintAnisotropy},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 1},
        {"softpipe", 1},
        {"Mesa Intel(R) UHD Graphics 620", kPrintAnisotropy},
    };
    for (const auto& [driver, anisotropy] : cases)
        EXPECT_EQ(printAnisotropy(driver), anisotropy) << driver;
}

}  // namespace
}  // namespace tarmac::frontend
