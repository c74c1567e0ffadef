// The lifecycle rules: awake, start, fixed steps, update order, live flags, routines, destroy and faults.
#include <gmock/gmock.h>

#include "engine/services/diagnostics.hpp"
#include "engine_fixture.hpp"

namespace tarmac::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Spawns objects carrying small recording behaviours, runs frames of a chosen length and compares
// the lines those behaviours noted with the order the rules demand. Spawning, activation and
// contact delivery act at once, while starts, fixed steps, updates, scene loads and due destroys
// happen inside a frame. Reading the lines with fresh() also drains them, so a bare call to it
// discards the setup's output and each check sees just what came after the last one. Unless a test
// passes another length, a frame lasts 0.02 s, which is exactly one fixed step at a time scale of
// 1.
TEST_F(EngineTest, AwakeRunsInsideTheCallThatMakesTheObjectLive) {
    SceneObject& parent = spawn("Parent", {}, nullptr, false);
    spawn("Child", {"Probe"}, &parent);
    EXPECT_THAT(fresh(), IsEmpty()) << "an object under an inactive parent is not live";
    parent.setActive(true);
    EXPECT_THAT(fresh(), ElementsAre("Child.awake"));
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_THAT(fresh(), IsEmpty()) << "awake runs once, on first life";
}

// The awake line comes from the spawn itself and the start line from the first frame, so the
// second frame repeats neither.
TEST_F(EngineTest, StartPrecedesTheFirstFixedStepAndUpdate) {
    spawn("A", {"Probe"});
    frames(1);
    EXPECT_THAT(fresh(), ElementsAre("A.awake", "A.start", "A.fixed", "A.update"));
    frames(1);
    EXPECT_THAT(fresh(), ElementsAre("A.fixed", "A.update"));
}

TEST_F(EngineTest, OnlyLiveObjectsGetCallbacks) {
    SceneObject& a = spawn("A", {"Probe"});
    SceneObject& b = spawn("B", {"Probe"});
    frames(1);
    fresh();
    a.setActive(false);
    frames(1);
    EXPECT_THAT(fresh(), ElementsAre("B.fixed", "B.update"));
    // The contact is delivered directly, outside any frame, so it is the delivery itself that must
    // check each side for life. B still hears of A although A is inactive.
    engine->world().deliver(World::Contact::TriggerEnter, a, b);
    EXPECT_THAT(fresh(), ElementsAre("B.enter A")) << "the inactive side hears nothing";
}

// The spawns alternate between the classes on purpose: plain creation order would give S1, P1, S2,
// P2. Second is spawned first yet updates last, so the order of classes does not follow from which
// was spawned first. Both fixed steps also finish before the first update.
TEST_F(EngineTest, UpdateRunsClassByClassInCreationOrder) {
    spawn("S1", {"Second"});
    spawn("P1", {"Probe"});
    spawn("S2", {"Second"});
    spawn("P2", {"Probe"});
    frames(1);
    fresh();
    frames(1);
    EXPECT_THAT(fresh(),
                ElementsAre("P1.fixed", "P2.fixed", "P1.update", "P2.update", "S1.second", "S2.second"));
}

TEST_F(EngineTest, ObjectMadeLiveDuringUpdateStartsAtTheNextFrame) {
    SceneObject& late = spawn("Late", {"Probe"}, nullptr, false);
    SceneObject& on = spawn("On", {"Activator"});
    // The target is set after the spawn and before any frame, because the Activator first uses it
    // inside a frame.
    on.get<Activator>()->Target = &late;
    // The start pass of this frame is already over when the update wakes Late, so Late gets its
    // awake and nothing else until the next frame.
    frames(1);
    EXPECT_THAT(fresh(), ElementsAre("Late.awake")) << "no Update before its Start";
    frames(1);
    EXPECT_THAT(fresh(), ElementsAre("Late.start", "Late.fixed", "Late.update"));
}

TEST_F(EngineTest, ObjectMadeLiveDuringAStartPassStartsInThatPass) {
    SceneObject& late = spawn("Late", {"Probe"}, nullptr, false);
    SceneObject& on = spawn("On", {"Activator"});
    on.get<Activator>()->Target = &late;
    // This moves the activation from the Activator's update to its start. The start pass must
    // therefore pick up objects that become live while it is running, and Late then takes part in
    // the same frame's fixed step and update.
    on.get<Activator>()->OnStart = true;
    frames(1);
    EXPECT_THAT(fresh(), ElementsAre("Late.awake", "Late.start", "Late.fixed", "Late.update"));
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
    spawn("A", {"Probe"});
    frames(1, 0.05);  // 0.05 s owes two steps, with 0.01 s carried over
    // The recorded lines also hold awake, start and update, so the fixed steps are counted by
    // name.
    auto count = [](const std::vector<std::string>& lines) {
        return std::count(lines.begin(), lines.end(), "A.fixed");
    };
    EXPECT_EQ(count(fresh()), 2);
    frames(1, 0.05);  // 0.06 s owed: three steps
    EXPECT_EQ(count(fresh()), 3);
    engine->setTimeScale(0);
    frames(10, 0.05);
    EXPECT_EQ(count(fresh()), 0) << "no fixed steps while time stands still";
    EXPECT_FLOAT_EQ(engine->deltaTime(), 0);
}

// A step is 0.02 s, so a frame of 1 s owes 1 / 0.02 = 50 steps, which the cap must let through in
// full. Longer frames are cut to the same number.
TEST_F(EngineTest, OneFrameRunsAtMostASecondOfFixedSteps) {
    spawn("A", {"Probe"});
    auto count = [](const std::vector<std::string>& lines) {
        return std::count(lines.begin(), lines.end(), "A.fixed");
    };
    frames(1, 1.0);  // the longest frame a run may ask for gets every step it owes
    EXPECT_EQ(count(fresh()), Engine::kMaxFixedStepsPerFrame);
    // A runaway time scale or a stalled frame: the time past the cap is dropped, not owed.
    engine->setTimeScale(1e30f);
    frames(1, 1.0);
    EXPECT_EQ(count(fresh()), Engine::kMaxFixedStepsPerFrame);
    engine->setTimeScale(1);
    // The steps owed here, 1e300 / 0.02, fit no integer type, so the cap has to take effect before
    // the count is turned into one.
    frames(1, 1e300);
    EXPECT_EQ(count(fresh()), Engine::kMaxFixedStepsPerFrame);
    // This shows that the excess was dropped: one ordinary frame owes one step. Had the time past
    // the cap been carried over, this frame would hit the cap again.
    frames(1, 0.02);
    EXPECT_EQ(count(fresh()), 1);
}

TEST_F(EngineTest, RoutinesWaitFramesAndScaledSeconds) {
    spawn("W", {"Waiter"});
    frames(1);
    EXPECT_THAT(fresh(), ElementsAre("r0")) << "a routine runs at once up to its first wait";
    frames(1);
    EXPECT_THAT(fresh(), ElementsAre("r1"));
    engine->setTimeScale(0);
    frames(100);
    EXPECT_THAT(fresh(), IsEmpty()) << "scaled waits do not pass while paused";
    engine->setTimeScale(1);
    // The last wait is one scaled second, or 50 frames of 0.02 s. The 100 paused frames add
    // nothing to it, so 49 frames fall one short and the next one completes it.
    frames(49);
    EXPECT_THAT(fresh(), IsEmpty());
    frames(1);
    EXPECT_THAT(fresh(), ElementsAre("r2"));
}

TEST_F(EngineTest, RoutineEndsWithItsBehaviour) {
    SceneObject& w = spawn("W", {"Waiter"});
    frames(1);
    engine->destroy(w, 0);
    // The routine would have noted r1 in the first of these frames had it outlived its behaviour.
    // The count below shows that it is removed as well, not merely silent.
    frames(5);
    EXPECT_THAT(fresh(), ElementsAre("r0"));
    EXPECT_EQ(engine->world().routineCount(), 0u);
}

TEST_F(EngineTest, DelayedDestroyEmptiesHandlesWhenDue) {
    SceneObject& a = spawn("A", {"Probe"});
    Handle<SceneObject> handle(&a);
    Handle<Probe> probe(a.get<Probe>());
    // A delay of 0.1 s is five frames of 0.02 s, so the object must survive the fourth and be gone
    // after the fifth.
    engine->destroy(a, 0.1f);
    frames(4);  // 0.08 s
    EXPECT_TRUE(handle);
    frames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(probe);
    // Going through an emptied handle throws instead of reaching the destroyed behaviour.
    EXPECT_THROW(probe->note("x"), FaultyBinding);
    // The reference a no longer names a living object at this point, so the world is asked by
    // name.
    EXPECT_EQ(engine->world().find("A"), nullptr);
}

TEST_F(EngineTest, SceneLoadEmptiesHandlesAndKeepsTheTimeScale) {
    SceneObject& a = spawn("A", {"Probe"});
    Handle<SceneObject> handle(&a);
    engine->setTimeScale(0.5f);
    engine->loadScene(SceneSet::CityCareer, 1);
    EXPECT_TRUE(handle) << "a load takes effect at the next frame";
    frames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(engine->scene().index, 1);
    EXPECT_EQ(engine->scene().name, "probe");
    EXPECT_FLOAT_EQ(engine->timeScale(), 0.5f);
    EXPECT_NE(engine->world().find("P"), nullptr);
}

// Three requests are made before a single frame. The second replaces the first, and the third
// names no scene, so it is reported and leaves the pending second one in place.
TEST_F(EngineTest, LastLoadWinsAndUnknownIndicesAreIgnored) {
    engine->loadScene(SceneSet::Highway, 1);
    engine->loadScene(SceneSet::OpenWorld, 0);
    engine->loadScene(SceneSet::Highway, 99);
    frames(1);
    EXPECT_EQ(engine->scene().set, SceneSet::OpenWorld);
    EXPECT_EQ(engine->scene().index, 0);
    // Just the unknown index counts as a host error; the replaced request is noted in the
    // diagnostics instead. The assertion also guards the indexing on the next line.
    ASSERT_EQ(engine->hostErrors().size(), 1u);
    EXPECT_THAT(engine->hostErrors()[0], ::testing::HasSubstr("highway 99"));
    bool superseded = false;
    for (auto& line : diagnostics->lines)
        superseded |= line.text.find("superseded") != std::string::npos;
    EXPECT_TRUE(superseded);
}

TEST_F(EngineTest, RandomIsSeededAndHalfOpen) {
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        int v = engine->randomRange(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        first.push_back(v);
    }
    // An empty or reversed range gives back its first argument instead of failing.
    EXPECT_EQ(engine->randomRange(5, 5), 5);
    EXPECT_EQ(engine->randomRange(5, 2), 5);
    EXPECT_NE(std::count(first.begin(), first.end(), 6), 0) << "the top of the range is drawn";
    // The seed 7 has to equal the one the fixture's own engine uses, since the draws are compared
    // one by one with those made above.
    auto same = makeEngine(7);
    auto other = makeEngine(8);
    std::vector<int> again, different;
    for (int i = 0; i < 200; ++i) {
        again.push_back(same->randomRange(3, 7));
        different.push_back(other->randomRange(3, 7));
    }
    EXPECT_EQ(first.size(), again.size());
    EXPECT_EQ(first, again);
    EXPECT_NE(first, different);
}

TEST_F(EngineTest, FindReturnsTheLiveBehaviourOfAClass) {
    SceneObject& a = spawn("A", {"Probe"});
    spawn("B", {"Probe"});
    // Both objects qualify here, and the one spawned earlier is returned. Once it is inactive the
    // search passes on to B.
    EXPECT_EQ(&engine->findObjectOfType<Probe>()->object(), &a);
    a.setActive(false);
    EXPECT_EQ(engine->findObjectOfType<Probe>()->object().name(), "B");
    EXPECT_EQ(engine->findObjectOfType<Waiter>(), nullptr);
}

TEST_F(EngineTest, TriggersAndContactsReachBothObjects) {
    SceneObject& a = spawn("A", {"Probe"});
    SceneObject& b = spawn("B", {"Probe"});
    World& world = engine->world();
    // The first argument hears of the contact before the second, and each is told the other's
    // name. No frame runs, so no start or update lines mix in.
    world.deliver(World::Contact::TriggerEnter, a, b);
    world.deliver(World::Contact::TriggerExit, a, b);
    world.deliver(World::Contact::Collision, a, b);
    auto lines = fresh();
    lines.erase(lines.begin(), lines.begin() + 2);  // the two awakes
    EXPECT_THAT(lines, ElementsAre("A.enter B", "B.enter A", "A.exit B", "B.exit A", "A.hit B", "B.hit A"));
}

// The faulty callback notes one line, fails on an unbound reference and never reaches its second
// note. The host catches the failure, records it once and carries on with the other objects.
TEST_F(EngineTest, AFaultyBindingSkipsTheRestOfTheCallbackOnly) {
    spawn("Broken", {"Faulty"});
    spawn("A", {"Probe"});
    frames(1);
    auto lines = fresh();
    EXPECT_THAT(lines, ::testing::Contains("before"));
    EXPECT_THAT(lines, ::testing::Not(::testing::Contains("after")));
    EXPECT_THAT(lines, ::testing::Contains("A.update")) << "the frame goes on";
    ASSERT_EQ(engine->hostErrors().size(), 1u);
    const std::string& error = engine->hostErrors()[0];
    // The report must name the scene, the object, the class, the callback and the cause, so that a
    // fault can be traced from the message alone.
    for (const char* part : {"scene 'empty'", "object 'Broken'", "class Faulty", "update", "unbound"})
        EXPECT_THAT(error, ::testing::HasSubstr(part));
}

}  // namespace
}  // namespace tarmac::test
