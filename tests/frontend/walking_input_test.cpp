// Keys, mouse and pad walk through the same two-thumb rules as fingers: the window's made-up thumbs, fed as
// touches to a walker scene, move and turn the on-foot player.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/services/diagnostics.hpp"
#include "frontend/input/walking_thumbs.hpp"
#include "game/registry/game_registry.hpp"
#include "tests/support/headless_services.hpp"

namespace tarmac::frontend {
namespace {

constexpr Vec2 kScreen{1280, 720};

class WalkingInputTest : public ::testing::Test {
protected:
    WalkingInputTest() : content_(TARMAC_FRONTEND_FIXTURES, gameRegistry()) {
        SceneLists lists;
        lists.place(SceneSet::CityCareer, 1, "walker.json");
        engine_ = std::make_unique<Engine>(content_, std::move(lists), Settings{}, makeLaunchState(),
                                           test::headlessServices(diagnostics_), diagnostics_, 1);
        engine_->setScreenSize(kScreen);
        engine_->loadScene(SceneSet::CityCareer, 1);
        engine_->applyPendingLoad();
        engine_->frame(1.0 / 60);
        player_ = engine_->world().find("Player");
    }

    /// Frames of walking from `sources`, each fed to the rules as the window feeds them.
    void walk(WalkSources sources, int frames) {
        for (int i = 0; i < frames; ++i) {
            touches_.clear();
            thumbs_.frame(sources, kScreen, touches_);
            engine_->setTouches(touches_);
            engine_->frame(1.0 / 60);
        }
    }
    float heading() const { return player_->rotation().toEuler().y; }

    RecordingDiagnostics diagnostics_;
    ContentLibrary content_;
    std::unique_ptr<Engine> engine_;
    SceneObject* player_ = nullptr;
    WalkingThumbs thumbs_;
    std::vector<Touch> touches_;
};

TEST_F(WalkingInputTest, KeysWalkTheWayTheyPointAndStopWhenLetGo) {
    ASSERT_NE(player_, nullptr);
    struct Case {
        const char* keys;
        Vec2 move;
        Vec3 way;
    } cases[] = {
        {"W", {0, 1}, {0, 0, 1}},
        {"S", {0, -1}, {0, 0, -1}},
        {"D", {1, 0}, {1, 0, 0}},
        {"A", {-1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        Vec3 start = player_->position();
        walk({c.move, {}}, 61);
        Vec3 moved = player_->position() - start;
        // Three metres a second for a second (the first frame only lands the thumb).
        EXPECT_NEAR(dot(moved, c.way), 3, 0.1f) << c.keys;
        EXPECT_NEAR(length(moved), 3, 0.1f) << c.keys;
        walk({}, 2);
        Vec3 rest = player_->position();
        walk({}, 30);
        EXPECT_EQ(player_->position(), rest) << c.keys << ": let go, the walker stands";
    }
}

TEST_F(WalkingInputTest, ArrowKeysAndTheMouseTurnTheViewAndStoppingStopsIt) {
    ASSERT_NE(player_, nullptr);
    float start = heading();
    // Right arrow: a steady turn, 15 px a frame at 6 degrees per pixel-second, 90 degrees a second.
    walk({{}, {WalkingThumbs::kLookRate, 0}}, 31);
    float turned = std::remainder(heading() - start, 360.0f);
    EXPECT_NEAR(turned, 45, 2);
    float held = heading();
    walk({}, 40);
    EXPECT_NEAR(std::remainder(heading() - held, 360.0f), 0, 1e-3f) << "the view stops when the keys do";
    // And a new look afterwards (the mouse, say) turns from where it stopped, the other way.
    walk({{}, {-20, 0}}, 11);
    EXPECT_LT(std::remainder(heading() - held, 360.0f), -5);
}

TEST(WalkingThumbs, LandOnTheirHalvesAndLiftOnRelease) {
    WalkingThumbs thumbs;
    std::vector<Touch> out;
    thumbs.frame({{0, 1}, {4, 0}}, kScreen, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].phase, TouchPhase::Began);
    EXPECT_LT(out[0].position.x, kScreen.x / 2) << "movement on the left half";
    EXPECT_GT(out[1].position.x, kScreen.x / 2) << "look on the right half";
    out.clear();
    thumbs.release(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].phase, TouchPhase::Ended);
    EXPECT_EQ(out[1].phase, TouchPhase::Ended);
    out.clear();
    thumbs.release(out);
    EXPECT_TRUE(out.empty());
    // Numbers that are not numbers count as no input.
    thumbs.frame({{NAN, 1}, {INFINITY, 0}}, kScreen, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace tarmac::frontend
