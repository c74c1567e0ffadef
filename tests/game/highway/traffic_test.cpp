// Traffic: the two blocks at the start, the slot-group draws, the shared flag and the movers.
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "game/highway/traffic.hpp"
#include "tests/game/highway/highway_engine.hpp"
#include "tests/support/param_name.hpp"

namespace tarmac::test {
namespace {

// Runs the traffic scenes of three difficulties and checks where blocks are laid, which slots
// their cars take, when a block is replaced and how fast the movers go. The difficulties are plain
// data, so the same parametrised tests serve them all. A group is a range of child indices from
// `first` up to but not including `last`, from which one car's place is drawn. The flag tests
// raise a number in the state shared across scenes and step frames until a block has answered it
// and gone.
struct Group {
    int first, last;
    bool turned;
};

// `endPoint` is the index of the child on which the next block is laid. The order of `groups`
// matters: the car of group g is looked for at child index ownChildren + g.
struct TrafficCase {
    const char* scene;
    const char* blockClass;
    std::size_t endPoint;
    /// Children of the fixture block before any car.
    std::size_t ownChildren;
    std::vector<Group> groups;
};

const TrafficCase kEasy{
    "scenes/traffic-easy.json", "TrafficControl", 9, 11, {{0, 3, true}, {3, 6, true}, {6, 9, true}}};
const TrafficCase kMedium{
    "scenes/traffic-medium.json", "TrafficControlMedium", 6, 8, {{0, 2, true}, {2, 4, true}, {4, 6, true}}};
// The end point sits at 3, between the two groups, so the second range begins at 4. Its cars keep
// a rotation of 0 while those of the first are turned by 180 degrees.
const TrafficCase kHard{
    "scenes/traffic-hard.json", "TrafficControlHard", 3, 8, {{0, 3, true}, {4, 7, false}}};

// GoogleTest finds this overload through the argument's namespace and prints the scene name for a
// failing case instead of the raw bytes of the struct.
void PrintTo(const TrafficCase& c, std::ostream* out) {
    *out << c.scene;
}

// Gives plain pointers in the order of the world's top-level objects. Fetch the list again after
// frames that may remove a block.
std::vector<SceneObject*> blocks(HighwayEngine& h) {
    std::vector<SceneObject*> out;
    for (auto& r : h.world().roots())
        if (r->live() && r->name() == "Block") out.push_back(r.get());
    return out;
}

class Blocks : public testing::TestWithParam<TrafficCase> {};

TEST_P(Blocks, TwoAtTheStartEachWithOneCarPerGroup) {
    const TrafficCase& d = GetParam();
    HighwayEngine h(kFixtures, d.scene, 5);
    h.load();
    h.frame();
    auto laid = blocks(h);
    ASSERT_EQ(laid.size(), 2u);
    EXPECT_EQ(h.count(d.blockClass), 2u);
    EXPECT_EQ(laid[0]->position(), Vec3{});
    // The second block must start exactly where the first one ends.
    EXPECT_EQ(laid[1]->position(), laid[0]->child(d.endPoint).position());
    for (SceneObject* block : laid)
        EXPECT_EQ(block->childCount(), d.ownChildren + d.groups.size());
}

TEST_P(Blocks, EachGroupDrawsItsOwnSlotsTurnedOrNot) {
    const TrafficCase& d = GetParam();
    HighwayEngine h(kFixtures, d.scene, 6);
    h.load();
    h.frame();
    // More blocks through the spawner, so that every slot of every group shows.
    for (int i = 0; i < 150; ++i)
        h.call("Spawner", "SpawnTile");
    h.frame();

    std::vector<std::set<int>> seen(d.groups.size());
    auto laid = blocks(h);
    ASSERT_EQ(laid.size(), 152u);
    for (SceneObject* block : laid) {
        ASSERT_EQ(block->childCount(), d.ownChildren + d.groups.size());
        for (std::size_t g = 0; g < d.groups.size(); ++g) {
            const SceneObject& car = block->child(d.ownChildren + g);
            // A car standing on none of the block's own children gives -1, which the lower bound
            // then rejects.
            const int slot = slotOf(car, *block, d.ownChildren);
            EXPECT_GE(slot, d.groups[g].first);
            EXPECT_LT(slot, d.groups[g].last);
            seen[g].insert(slot);
            EXPECT_NEAR(car.eulerAngles().y, d.groups[g].turned ? 180 : 0, 1e-3);
        }
    }
    // With the bounds already checked, as many different slots as the range is wide means that
    // each was drawn: the range 4 to 7 must show 4, 5 and 6.
    for (std::size_t g = 0; g < d.groups.size(); ++g)
        EXPECT_EQ(seen[g].size(), static_cast<std::size_t>(d.groups[g].last - d.groups[g].first));
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Blocks, testing::Values(kEasy, kMedium, kHard),
                         [](const auto& p) { return paramName(p.param.blockClass); });

class Flag : public testing::Test {
protected:
    Flag() : h(kFixtures, kEasy.scene) {
        h.load();
        h.frame();
    }
    // Returned by reference, so that a test can raise the flag as well as read it.
    int& flag() { return h.state().TrafficControl.NextTrafficTime; }

    HighwayEngine h;
};

TEST_F(Flag, TwoRaisesInOneFrameGiveOneBlock) {
    // The exit gate is the last of the block's own children, just before the first car.
    SceneObject& exit = blocks(h)[0]->child(kEasy.ownChildren - 1);
    h.world().deliver(World::Contact::TriggerExit, exit, h.object("Car"));
    // The second exit reverses the pair and names the spawner instead of the car, and it still
    // counts as an exit.
    h.world().deliver(World::Contact::TriggerExit, h.object("Spawner"), exit);
    // The flag is set, not counted up, so two raises leave 1 and the next frame lays a single
    // block: 2 + 1 = 3.
    EXPECT_EQ(flag(), 1);
    h.frame();
    EXPECT_EQ(flag(), 0);
    EXPECT_EQ(blocks(h).size(), 3u);
    // The other difficulties' flags are their own.
    EXPECT_EQ(h.state().TrafficControlMedium.NextTrafficTime, 0);
    EXPECT_EQ(h.state().TrafficControlHard.NextTrafficTime, 0);
}

TEST_F(Flag, TheBlockThatAnsweredStaysFourteenTenthsOfASecondAndGoesAtOneAndAHalfWithItsCars) {
    // Raises the flag directly, with no contact needed.
    flag() = 1;
    h.frame();
    // Blocks update in creation order, so the first block answers.
    auto laid = blocks(h);
    ASSERT_EQ(laid.size(), 3u);
    Handle<SceneObject> answered = laid[0];
    Handle<SceneObject> car = &laid[0]->child(kEasy.ownChildren);
    // 70 frames of 0.02 s fall short of the limit, and five more reach it. The time runs from the
    // frame in which the block answered.
    h.frames(70);  // 1.4 s
    EXPECT_TRUE(answered);
    EXPECT_TRUE(car);
    h.frames(5);  // 1.5 s
    EXPECT_FALSE(answered);
    EXPECT_FALSE(car);
    EXPECT_EQ(blocks(h).size(), 2u);
    EXPECT_TRUE(h.hostErrors().empty());
}

TEST(FlagAcrossScenes, ARaiseLeftOverIsTakenByTheNextScenesFirstBlock) {
    HighwayEngine h(kFixtures, kHard.scene);
    // Raised before any scene is loaded. The state belongs to the launch and not to the scene, so
    // the load does not reset it and the first frame already lays a third block.
    h.state().TrafficControlHard.NextTrafficTime = 1;
    h.load();
    h.frame();
    EXPECT_EQ(h.state().TrafficControlHard.NextTrafficTime, 0);
    EXPECT_EQ(blocks(h).size(), 3u);
}

// `dz` is the signed speed along z in units per second.
struct Move {
    const char* object;
    float dz;
};

TEST(Movers, MoveAlongTheSceneZAxisAtTheirSpeedWhateverTheirRotation) {
    HighwayEngine h(kFixtures, "scenes/movers.json");
    h.load();
    const Move moves[] = {
        {"Forward", 10},       {"ForwardVar", 7},    {"ForwardStill", 0},
        {"Backward", -5},      {"BackwardVar", -12}, {"BackwardStill", 0},
        {"BackwardFast", -10}, {"TurnedCar", -5},    {"Block/ChildCar", 10},
    };
    // Taken after the load but before the first frame, since that frame already moves the objects.
    std::vector<Vec3> before;
    for (const Move& m : moves)
        before.push_back(h.object(m.object).position());
    h.frame();  // Start; the clock has moved, so the first frame moves too
    h.frames(50);
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(moves[i].object);
        const Vec3 p = h.object(moves[i].object).position();
        EXPECT_NEAR(p.x, before[i].x, 1e-4);
        EXPECT_NEAR(p.y, before[i].y, 1e-4);
        // 51 frames of 0.02 s make 1.02 s, so a speed of 10 must give 10.2 and one of -12 must
        // give -12.24.
        EXPECT_NEAR(p.z - before[i].z, moves[i].dz * 51 * HighwayEngine::kDelta, 1e-3);
    }
}

}  // namespace
}  // namespace tarmac::test
