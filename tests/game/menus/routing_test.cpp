// The race controller's next-level step, from every race level and past both ends of the table.
#include "game/state/routing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/services/diagnostics.hpp"
#include "game/registry/game_registry.hpp"
#include "tests/support/headless_services.hpp"

namespace tarmac {
namespace {

// Calls the next-level step from one career level after another and checks the level it returns
// and loads, the handling preset, the selected car and the order of the traced steps. The scene
// list holds the same empty scene at each index, so a level is told apart by its index alone. The
// step is followed by one frame before the loaded scene is read. Preset, car and trace live in the
// engine and are set back before each step, so that no level sees what the one before it left.
constexpr SceneIndex kLastLevel = 32;
constexpr std::string_view kPlacement = "Interstitial_Android";

class NextLevelTest : public ::testing::Test {
protected:
    NextLevelTest() : content_(TARMAC_MENUS_FIXTURES, gameRegistry()) {
        SceneLists lists;
        // The bound is inclusive, because the step from level 31 must still find a scene at 32.
        for (SceneIndex i = 0; i <= kLastLevel; ++i)
            lists.place(SceneSet::CityCareer, i, "empty.json");
        EngineServices services = ::tarmac::test::headlessServices(diagnostics_);
        engine_ = std::make_unique<Engine>(content_, std::move(lists), Settings{}, makeLaunchState(),
                                           std::move(services), diagnostics_, 1);
    }

    /// Runs the step from `from` with a preset that the game never writes, so "unchanged" shows.
    void nextLevelFrom(SceneIndex from) {
        engine_->loadScene(SceneSet::CityCareer, from);
        engine_->applyPendingLoad();
        engine_->setHandlingPreset(HandlingPreset::Custom);
        // Starts at 0, so that a reset to 1 can be told from a value left alone.
        raceCar() = 0;
        engine_->localAds().forceReady(kPlacement, true);
        // Cleared last, so that the load and the preset made for the setup do not show up among
        // the steps.
        engine_->trace().clear();
        next_ = nextLevel(*engine_, kPlacement);
        engine_->frame(0.02);
    }

    int& raceCar() { return static_cast<CrossSceneState&>(engine_->launchState()).RaceController.CarSelect; }

    std::vector<std::string> traceLines() const {
        std::vector<std::string> lines;
        // Stored values are left out, so the expected lines need to name only the ad, the preset
        // and the load.
        for (const TraceEntry& e : engine_->trace().entries())
            if (e.kind != TraceKind::Store)
                lines.push_back(std::string(traceKindName(e.kind)) + " " + e.text);
        return lines;
    }

    // Members are destroyed in reverse order, so the engine goes before the content and the
    // diagnostics it was given. Keep it below them.
    RecordingDiagnostics diagnostics_;
    ContentLibrary content_;
    std::unique_ptr<Engine> engine_;
    SceneIndex next_ = -1;
};

struct Preset {
    HandlingPreset value;
    const char* name;
};
constexpr Preset kSimulator{HandlingPreset::Simulator, "Simulator"};
constexpr Preset kDrift{HandlingPreset::Drift, "Drift"};
constexpr Preset kSemiArcade{HandlingPreset::SemiArcade, "SemiArcade"};

/// The preset of a next level, from the rule rather than the table: a cycle of four from 6 to 28 (Simulator,
/// Drift, SemiArcade, SemiArcade), then 29 Simulator and 30 Drift, and nothing outside.
std::optional<Preset> expectedPreset(SceneIndex next) {
    constexpr Preset kCycle[] = {kSimulator, kDrift, kSemiArcade, kSemiArcade};
    // Level 6 gives index 0, and 28 gives 22 % 4 = 2, SemiArcade. Carried on, the cycle would give
    // SemiArcade for 29 and Simulator for 30, so those two need their own lines.
    if (next >= 6 && next <= 28) return kCycle[(next - 6) % 4];
    if (next == 29) return kSimulator;
    if (next == 30) return kDrift;
    return std::nullopt;
}

TEST_F(NextLevelTest, EveryLevelLoadsTheNextWithItsPresetAndCar) {
    // These are the levels being left, not the ones loaded: the car is reset on the way from 8 to
    // 9. The last gap is three levels, not four.
    const std::vector<SceneIndex> carResets{8, 12, 16, 20, 24, 27};
    for (SceneIndex from = 1; from < kLastLevel; ++from) {
        SCOPED_TRACE("from " + std::to_string(from));
        nextLevelFrom(from);
        const std::optional<Preset> preset = expectedPreset(from + 1);
        EXPECT_EQ(next_, from + 1);
        EXPECT_EQ(engine_->scene().index, from + 1);
        EXPECT_EQ(engine_->handlingPreset(), preset ? preset->value : HandlingPreset::Custom);
        const bool reset = std::find(carResets.begin(), carResets.end(), from) != carResets.end();
        EXPECT_EQ(raceCar(), reset ? 1 : 0);

        // The order is part of the check: from level 5 the trace must read the ad, then "preset
        // Simulator", then "load city-career 6". Without a preset that line is missing altogether.
        std::vector<std::string> steps{"ad show " + std::string(kPlacement)};
        if (preset) steps.push_back("preset " + std::string(preset->name));
        steps.push_back("load city-career " + std::to_string(from + 1));
        EXPECT_EQ(traceLines(), steps);
    }
}

TEST_F(NextLevelTest, LoadsAtOnceWhenTheInterstitialIsNotReady) {
    // Set up by hand, because nextLevelFrom() would make the interstitial ready.
    engine_->loadScene(SceneSet::CityCareer, 5);
    engine_->applyPendingLoad();
    engine_->localAds().forceReady(kPlacement, false);
    engine_->trace().clear();
    nextLevel(*engine_, kPlacement);
    engine_->frame(0.02);
    EXPECT_EQ(engine_->scene().index, 6);
    for (const std::string& line : traceLines())
        EXPECT_NE(line, "ad show " + std::string(kPlacement));
}

}  // namespace
}  // namespace tarmac
