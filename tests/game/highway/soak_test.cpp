// A long easy highway run on the shipped templates, headless at 60 frames a second: the car is moved forward
// through the traffic, leaving tiles and passing traffic gates as a driver would. The live road tiles and
// traffic blocks stay within their bounds and the run's memory stays flat.
//
// Stands alone: it counts live heap blocks with the counting heap, so sanitizer builds leave it out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/highway/road_tiles.hpp"
#include "game/highway/traffic.hpp"
#include "tests/game/highway/highway_engine.hpp"
#include "tests/support/heap_counter.hpp"

namespace tarmac::test {
namespace {

constexpr double kFrame = 1.0 / 60;
/// The car's speed, units per second: about 108 km/h in scene units.
constexpr float kCarSpeed = 30;
/// Lengths of the shipped easy tile and traffic block (their end points).
constexpr float kTileLength = 40, kBlockLength = 60;

/// Tiles stay five ahead, plus those left within the last second; blocks two, plus those that answered within
/// the last 1.5 seconds. The extra one covers the frame in which a new copy is laid before the old one goes.
const std::size_t kTileBound = 5 + static_cast<std::size_t>(std::ceil(kCarSpeed * 1.0f / kTileLength)) + 1;
const std::size_t kBlockBound = 2 + static_cast<std::size_t>(std::ceil(kCarSpeed * 1.5f / kBlockLength)) + 1;

struct Sample {
    std::size_t objects;
    long blocks;
};

/// Drives the car for `minutes` of game time and checks the bounds every frame and the memory every minute.
void soak(int minutes) {
    HighwayEngine h(TARMAC_CONTENT_ROOT, (kFixtures / "scenes/soak-easy.json").string());
    h.load();
    h.frame(kFrame);
    SceneObject& car = h.object("PlayerCar");
    World& world = h.world();
    const ClassInfo& tileClass = *gameRegistry().find("GroundTile");
    const ClassInfo& blockClass = *gameRegistry().find("TrafficControl");
    const ClassInfo& gateClass = *gameRegistry().find("NextTraffic");
    const auto& road = *h.object("HighwayRun/RoadSpawner").get<GroundSpawner>();
    const auto& traffic = *h.object("HighwayRun/TrafficSpawner").get<TrafficSpawner>();

    // What the car has already left: tiles behind it and gates passed, each once.
    std::vector<Handle<SceneObject>> left;
    left.reserve(64);
    auto once = [&left](SceneObject& o) {
        std::erase_if(left, [](const Handle<SceneObject>& x) { return !x; });
        if (std::find(left.begin(), left.end(), Handle<SceneObject>(&o)) != left.end()) return false;
        left.emplace_back(&o);
        return true;
    };
    std::vector<SceneObject*> toExit;
    toExit.reserve(64);

    std::size_t maxTiles = 0, maxBlocks = 0, minTiles = 99, minBlocks = 99;
    std::vector<Sample> samples;
    const long framesPerMinute = 60 * 60;
    for (long f = 1; f <= minutes * framesPerMinute; ++f) {
        Vec3 p = car.position();
        p.z -= kCarSpeed * static_cast<float>(kFrame);
        car.setPosition(p);

        // The trigger volumes' exits: a tile once the car is past its end point, a gate once the car is past
        // it.
        toExit.clear();
        for (auto& root : world.roots()) {
            if (!root->live()) continue;
            if (auto* tile = root->get<GroundTile>(); tile && tile->runnable()) {
                if (p.z < root->child(1).position().z) toExit.push_back(root.get());
            } else if (root->get<TrafficControl>()) {
                for (auto& child : root->children())
                    if (child->get<NextTraffic>() && p.z < child->position().z) toExit.push_back(child.get());
            }
        }
        for (SceneObject* o : toExit)
            if (once(*o)) world.deliver(World::Contact::TriggerExit, *o, car);

        h.frame(kFrame);

        // The road and the traffic always reach ahead of the car.
        if (road.nextSpawnPoint.z > p.z - 3 * kTileLength || traffic.nextSpawnPoint.z > p.z) {
            ADD_FAILURE() << "nothing laid ahead of the car at z " << p.z << ", frame " << f;
            return;
        }
        const std::size_t tiles = world.countLive(tileClass), blocks = world.countLive(blockClass);
        maxTiles = std::max(maxTiles, tiles);
        minTiles = std::min(minTiles, tiles);
        maxBlocks = std::max(maxBlocks, blocks);
        minBlocks = std::min(minBlocks, blocks);
        if (f % framesPerMinute == 0) samples.push_back({world.objectCount(), liveBlocks()});
    }

    EXPECT_GE(minTiles, 5u);
    EXPECT_LE(maxTiles, kTileBound);
    EXPECT_GE(minBlocks, 2u);
    EXPECT_LE(maxBlocks, kBlockBound);
    EXPECT_EQ(world.countLive(gateClass), world.countLive(blockClass));
    // The car really went the distance, and the run is still on.
    EXPECT_NEAR(car.position().z, 33 - kCarSpeed * 60 * minutes, 2);
    EXPECT_TRUE(h.hostErrors().empty()) << h.hostErrors().front();

    // Flat memory: minute by minute, live objects and live heap blocks move only with the random obstacles
    // and cars in flight (an hour spans 20 objects and 45 blocks), never with the distance driven: one block
    // kept per tile left would add 2700 in the hour.
    ASSERT_GE(samples.size(), 2u);
    const auto [minObjects, maxObjects] =
        std::minmax_element(samples.begin(), samples.end(),
                            [](const Sample& a, const Sample& b) { return a.objects < b.objects; });
    const auto [minHeap, maxHeap] = std::minmax_element(
        samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.blocks < b.blocks; });
    std::printf(
        "%d min: tiles %zu..%zu (bound %zu), blocks %zu..%zu (bound %zu), objects %zu..%zu, "
        "heap blocks %ld..%ld\n",
        minutes, minTiles, maxTiles, kTileBound, minBlocks, maxBlocks, kBlockBound, minObjects->objects,
        maxObjects->objects, minHeap->blocks, maxHeap->blocks);
    EXPECT_LE(maxObjects->objects - minObjects->objects, 60u);
    EXPECT_LE(maxHeap->blocks - minHeap->blocks, 200);
}

TEST(HighwaySoak, TwoMinutes) {
    soak(2);
}

TEST(HighwaySoak, OneHour) {
    soak(60);
}

}  // namespace
}  // namespace tarmac::test
