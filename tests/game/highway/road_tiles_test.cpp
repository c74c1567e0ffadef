// Road tiles: the five at the start, the obstacle draws of each difficulty, and the exit rule.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/highway/road_tiles.hpp"
#include "tests/game/highway/highway_engine.hpp"
#include "tests/support/param_name.hpp"

namespace tarmac::test {
namespace {

/// Children of the fixture tiles before any obstacle: road, end point, slots.
constexpr std::size_t kEasySlots = 5, kMediumSlots = 6, kHardChildren = 2;

// Loads a road scene, lets the spawner lay tiles and reads the result back from the top-level
// objects. Child 1 of a tile is its end point, where the next tile must stand, and the children
// past the template's own are the obstacles. The obstacle tests lay many tiles and collect the
// slots that were drawn. The exit tests deliver trigger contacts by hand and step frames up to the
// moment a tile goes. The parameter here is the name of a scene file.
class FiveTiles : public testing::TestWithParam<const char*> {};

TEST_P(FiveTiles, LieEndToEndFromTheOriginAtTheStart) {
    HighwayEngine h(kFixtures, std::string("scenes/") + GetParam());
    h.load();
    h.frame();
    std::vector<SceneObject*> tiles;
    for (auto& r : h.world().roots())
        if (r->name() == "Tile") tiles.push_back(r.get());
    ASSERT_EQ(tiles.size(), 5u);
    // Carries the chain: the first tile must stand at the origin, and each tile's end point
    // becomes the place expected of the one after it.
    Vec3 expected{};
    for (SceneObject* tile : tiles) {
        EXPECT_EQ(tile->position(), expected);
        EXPECT_EQ(tile->eulerAngles(), Vec3{});
        expected = tile->child(1).position();
    }
    EXPECT_TRUE(h.hostErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Difficulties, FiveTiles,
                         testing::Values("road-easy.json", "road-medium.json", "road-hard.json"),
                         [](const auto& p) { return paramName(p.param); });

/// The obstacles of a tile: its children after the template's own, with the slot each stands on.
std::vector<std::pair<std::string, int>> obstacles(const SceneObject& tile, std::size_t own) {
    // Obstacles are appended behind the template's children, so they begin at index `own`. The
    // slot search stops at the same index, so an obstacle can never match itself, and one that
    // stands on no child gets -1.
    std::vector<std::pair<std::string, int>> out;
    for (std::size_t i = own; i < tile.childCount(); ++i)
        out.emplace_back(tile.child(i).name(), slotOf(tile.child(i), tile, own));
    return out;
}

/// Lays many tiles through the spawner, so that the draws show their whole range.
template <class Spawner>
std::vector<SceneObject*> layMany(HighwayEngine& h, int count) {
    h.load();
    // The first frame lets the spawner lay its starting tiles before more are asked for, so the
    // returned list holds those as well as the `count` new ones.
    h.frame();
    auto* spawner = h.object("Spawner").get<Spawner>();
    for (int i = 0; i < count; ++i)
        spawner->SpawnTile();
    // The last tiles laid get a frame of their own before their children are read.
    h.frame();
    std::vector<SceneObject*> tiles;
    for (auto& r : h.world().roots())
        if (r->name() == "Tile") tiles.push_back(r.get());
    return tiles;
}

TEST(EasyTile, HoldsOneOrTwoObstaclesNeverTwoOnOneChild) {
    // The fixed seed repeats the same draws in every run, so the spread checked below does not
    // vary by chance.
    HighwayEngine h(kFixtures, "scenes/road-easy.json", 11);
    std::map<std::size_t, int> byCount;
    std::set<int> firstSlots, secondSlots;
    for (SceneObject* tile : layMany<GroundSpawner>(h, 300)) {
        auto obs = obstacles(*tile, kEasySlots);
        ++byCount[obs.size()];
        ASSERT_GE(obs.size(), 1u);
        ASSERT_LE(obs.size(), 2u);
        EXPECT_EQ(obs[0].first, "Cone");
        firstSlots.insert(obs[0].second);
        if (obs.size() == 2) {
            EXPECT_EQ(obs[1].first, "Barrel");
            EXPECT_NE(obs[0].second, obs[1].second);
            secondSlots.insert(obs[1].second);
        }
    }
    // Exact sets prove two things: each free slot came up, and nothing was put on the road (0), on
    // the end point (1) or off the slots (-1).
    EXPECT_EQ(firstSlots, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(secondSlots, (std::set<int>{2, 3, 4}));
    // About half of the tiles get the second obstacle.
    EXPECT_GT(byCount[1], 100);
    EXPECT_GT(byCount[2], 100);
}

TEST(MediumTile, AlwaysHoldsThreeObstaclesThatMayShareAChild) {
    HighwayEngine h(kFixtures, "scenes/road-medium.json", 12);
    std::set<int> seen[3];
    int shared3 = 0, shared4 = 0;
    for (SceneObject* tile : layMany<GroundSpawnerMedium>(h, 200)) {
        auto obs = obstacles(*tile, kMediumSlots);
        ASSERT_EQ(obs.size(), 3u);
        const char* names[] = {"Cone", "Barrel", "Crate"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(obs[i].first, names[i]);
            seen[i].insert(obs[i].second);
        }
        // Neighbouring obstacles overlap in one slot each: the first two can meet only on 3, the
        // last two only on 4. Both meetings must occur, or the draws would be avoiding each other.
        shared3 += obs[0].second == 3 && obs[1].second == 3;
        shared4 += obs[1].second == 4 && obs[2].second == 4;
    }
    EXPECT_EQ(seen[0], (std::set<int>{2, 3}));
    EXPECT_EQ(seen[1], (std::set<int>{3, 4}));
    EXPECT_EQ(seen[2], (std::set<int>{4, 5}));
    EXPECT_GT(shared3, 0);
    EXPECT_GT(shared4, 0);
}

TEST(HardTile, HoldsNoObstacles) {
    HighwayEngine h(kFixtures, "scenes/road-hard.json");
    for (SceneObject* tile : layMany<GroundSpawnerHard>(h, 20))
        EXPECT_EQ(tile->childCount(), kHardChildren);
}

class TileExit : public testing::Test {
protected:
    TileExit() : h(kFixtures, "scenes/road-easy.json") {
        h.load();
        h.frame();
    }
    std::vector<SceneObject*> tiles() { return h.roots<GroundTile>(); }

    HighwayEngine h;
};

TEST_F(TileExit, TwoExitsFromOneTileLayTwoTiles) {
    SceneObject& first = *tiles().front();
    // Read before any exit, because the last tile is a different one as soon as a new tile is
    // laid.
    const Vec3 end = tiles().back()->child(1).position();
    World& w = h.world();
    w.deliver(World::Contact::TriggerExit, first, h.object("Car"));
    // Ten frames are 0.2 s, well within the second for which a left tile remains, so `first` still
    // refers to a living object at the second exit.
    h.frames(10);
    // The pair is delivered the other way round, so the exit must count whichever object comes
    // first.
    w.deliver(World::Contact::TriggerExit, h.object("Car"), first);
    h.frame();
    auto now = tiles();
    ASSERT_EQ(now.size(), 7u);
    EXPECT_EQ(now[5]->position(), end);
    EXPECT_EQ(now[6]->position(), now[5]->child(1).position());
}

TEST_F(TileExit, TheTileStaysNinetyHundredthsOfASecondAndGoesAtOneWithItsObstacles) {
    SceneObject& first = *tiles().front();
    // Handles turn false once their object is gone, whereas the reference `first` must not be used
    // after the removal.
    Handle<SceneObject> tile = &first;
    // The index just past the template's children is the first obstacle, which an easy tile always
    // has.
    Handle<SceneObject> obstacle = &first.child(kEasySlots);
    h.world().deliver(World::Contact::TriggerExit, first, h.object("Car"));
    h.frames(45);  // 0.9 s
    EXPECT_TRUE(tile && tile->live());
    EXPECT_TRUE(obstacle);
    // Five from the start plus the one laid by the exit. The old tile is still among them and
    // drops out below.
    EXPECT_EQ(tiles().size(), 6u);
    h.frames(5);  // 1.0 s
    EXPECT_FALSE(tile);
    EXPECT_FALSE(obstacle);
    EXPECT_EQ(tiles().size(), 5u);
    EXPECT_TRUE(h.hostErrors().empty());
}

}  // namespace
}  // namespace tarmac::test
