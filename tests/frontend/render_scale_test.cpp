// The render scale: the setting's text, and the automatic choice stepping down on slow frames and back up on
// fast ones without swinging between steps.
#include "frontend/render_scale.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tarmac::frontend {
namespace {

TEST(RenderScaleSetting, TakesAutoOrANumberInRangeAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok, automatic;
        float fixed;
    };
    const Case cases[] = {
        {"auto", true, true, 1},  {"", true, true, 1},          {"0.6", true, false, 0.6f},
        {"1", true, false, 1},    {"0.25", true, false, 0.25f}, {"0.2", false, false, 0},
        {"1.5", false, false, 0}, {"-0.5", false, false, 0},    {"0.6x", false, false, 0},
        {"nan", false, false, 0}, {"Auto", false, false, 0},
    };
    for (const Case& c : cases) {
        RenderScaleChoice choice;
        std::string error;
        EXPECT_EQ(parseRenderScale(c.text, choice, error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(choice.automatic, c.automatic) << c.text;
        if (!c.automatic) {
            EXPECT_FLOAT_EQ(choice.fixed, c.fixed) << c.text;
        }
    }
}

/// Feeds `windows` windows of frames, each frame's time given by the scale it is drawn at; the scale after
/// each window.
std::vector<float> play(AutoRenderScale& a, int windows, const std::function<double(float)>& frameTime) {
    std::vector<float> after;
    for (int w = 0; w < windows; ++w) {
        for (std::size_t i = 0; i < AutoRenderScale::kWindow; ++i)
            a.frame(frameTime(a.scale()));
        after.push_back(a.scale());
    }
    return after;
}

TEST(AutoRenderScale, SlowFramesStepDownOneStepPerWindowToTheFloor) {
    AutoRenderScale a;
    for (std::size_t i = 0; i + 1 < AutoRenderScale::kWindow; ++i)
        EXPECT_EQ(a.frame(0.030), 1.0f) << "nothing moves before a whole window is judged";
    EXPECT_EQ(play(a, 6, [](float) { return 0.030; }),
              (std::vector<float>{0.85f, 0.7f, 0.55f, 0.5f, 0.5f, 0.5f}))
        << "the first window ends on the first frame of this run";
}

TEST(AutoRenderScale, StallsAndFramesNearTheBudgetHoldTheScale) {
    AutoRenderScale a;
    int frame = 0;
    // Frames just within the budget, with a long stall now and then (fewer than half of any window).
    auto times = play(a, 20, [&](float) { return ++frame % 3 == 0 ? 0.5 : 0.016; });
    EXPECT_EQ(times, std::vector<float>(20, 1.0f));
    play(a, 1, [](float) { return 0.030; });
    ASSERT_EQ(a.scale(), 0.85f);
    // Between the step-down line and the step-up line nothing moves.
    EXPECT_EQ(play(a, 20, [](float) { return 0.013; }), std::vector<float>(20, 0.85f));
}

TEST(AutoRenderScale, AmpleRoomStepsBackUpButOnlyAfterItLasts) {
    AutoRenderScale a;
    play(a, 2, [](float) { return 0.030; });
    ASSERT_EQ(a.scale(), 0.7f);
    // One roomy window, then an ordinary one: the count of roomy windows starts over.
    play(a, 1, [](float) { return 0.005; });
    play(a, 1, [](float) { return 0.013; });
    EXPECT_EQ(a.scale(), 0.7f);
    EXPECT_EQ(play(a, 4, [](float) { return 0.005; }), (std::vector<float>{0.7f, 0.85f, 0.85f, 1.0f}));
}

TEST(AutoRenderScale, AMachineThatFillsSlowlySettlesOnTheLargestStepThatFits) {
    // Time per frame: a fixed part and a part for each pixel filled, as with software OpenGL.
    struct Machine {
        double fixed, fill;
        float settles;
    };
    const Machine machines[] = {
        {0.003, 0.024, 0.7f}, {0.004, 0.009, 1.0f}, {0.006, 0.040, 0.5f}, {0.002, 0.017, 0.85f}};
    for (const Machine& m : machines) {
        AutoRenderScale a;
        auto times = play(a, 60, [&](float s) { return m.fixed + m.fill * s * s; });
        // Thirty seconds: after the first few the scale no longer moves.
        for (std::size_t i = 10; i < times.size(); ++i)
            EXPECT_EQ(times[i], m.settles) << "machine " << m.fixed << "+" << m.fill << " window " << i;
    }
}

}  // namespace
}  // namespace tarmac::frontend
