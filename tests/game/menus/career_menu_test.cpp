// The career list marks what the saved race progress says: levels below "RaceComplete" are finished, the next
// one stands out, and a fresh store (or a value no level could have written) puts the first level, 4,
// forward.
#include "game/menus/career_menu.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/launch.hpp"
#include "engine/services/diagnostics.hpp"
#include "game/registry/game_registry.hpp"
#include "game/state/saved_keys.hpp"

namespace tarmac {
namespace {

TEST(CareerMenu, LevelsBelowTheSavedProgressAreDoneAndTheNextStandsOut) {
    struct Case {
        int raceComplete;
        int next;
    } cases[] = {{0, 4}, {-3, 4}, {4, 4}, {9, 9}, {30, 30}, {31, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raceComplete);
        RecordingDiagnostics diagnostics;
        LoadReport report;
        LaunchOptions options;
        options.contentRoot = TARMAC_CONTENT_DIR;
        options.prefsPath = ":memory:";
        auto launch =
            Launch::create({&gameRegistry(), [] { return makeLaunchState(); }}, options, diagnostics, report);
        ASSERT_TRUE(launch);
        Engine& engine = launch->engine();
        engine.prefs().setInt(keys::RaceComplete, c.raceComplete);
        engine.loadScene(SceneSet::CityCareer, 0);
        engine.applyPendingLoad();
        engine.frame(1.0 / 60);
        for (int n = CareerMenu::kFirstLevel; n <= CareerMenu::kLastLevel; ++n) {
            SceneObject* o = engine.world().find("GaragePanels/MapsPanel/CityCareer/LevelsPanel/Level" +
                                                 std::to_string(n));
            ASSERT_TRUE(o && o->get<MenuButton>()) << n;
            const MenuButton& b = *o->get<MenuButton>();
            EXPECT_EQ(b.highlight, n == c.next) << n;
            EXPECT_EQ(b.hint, n < c.raceComplete ? "finished" : n == c.next ? "next" : "") << n;
        }
    }
}

}  // namespace
}  // namespace tarmac
