// Loading a scene file: objects wake in the load and start at the first frame.
#include <gmock/gmock.h>

#include "engine_fixture.hpp"

namespace tarmac::test {
namespace {

using ::testing::ElementsAre;

// Requests a scene, applies the request by hand and separates what happens in the load from what
// waits for a frame. Reloading goes through the same request and must replace the scene's objects.
TEST_F(EngineTest, LoadedSceneWakesAtLoadAndStartsAtTheFirstFrame) {
    engine->loadScene(SceneSet::OpenWorld, 1);
    engine->applyPendingLoad();
    EXPECT_THAT(fresh(), ElementsAre("P.awake"));
    frames(1);
    EXPECT_THAT(fresh(), ElementsAre("P.start", "P.fixed", "P.update"));
    EXPECT_EQ(engine->scene().set, SceneSet::OpenWorld);
    EXPECT_EQ(engine->buildIndex(), 1);
}

TEST_F(EngineTest, ReloadingTheSameIndexBuildsAFreshScene) {
    engine->loadScene(SceneSet::OpenWorld, 1);
    frames(1);
    Handle<SceneObject> first(engine->world().find("P"));
    engine->loadScene(SceneSet::OpenWorld, engine->buildIndex());
    frames(1);
    EXPECT_FALSE(first);
    EXPECT_NE(engine->world().find("P"), nullptr);
    // A count of one shows that the old P was removed, not joined by a second.
    EXPECT_EQ(engine->world().objectCount(), 1u);
}

}  // namespace
}  // namespace tarmac::test
