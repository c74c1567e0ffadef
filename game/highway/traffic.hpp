#pragma once
/// Traffic blocks: each fills its slot groups with one traffic car per group when it starts. An exit trigger
/// raises its difficulty's class-level `NextTrafficTime`; the first block to see it lays the next block,
/// clears the flag and removes itself 1.5 seconds later.
#include <array>

#include "game/highway/difficulty.hpp"
#include "game/highway/laying_spawner.hpp"
#include "game/highway/obstacle_prefabs.hpp"
#include "game/state/cross_scene_state.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"

namespace tarmac {

/// A group of lane slots, children [first, last) of the block; the car of the group goes on one of them.
struct SlotGroup {
    int first, last;
    /// Turned 180 degrees about the vertical axis, or unrotated.
    bool turned;
};

/// One row per difficulty: the spawner it asks, its slot groups in drawing order, and its class-level flag.
template <Difficulty D>
struct TrafficRow;
template <>
struct TrafficRow<Difficulty::Easy> {
    static constexpr const SpawnerRow& spawner = kTrafficSpawnerRow;
    static constexpr std::array<SlotGroup, 3> groups{{{0, 3, true}, {3, 6, true}, {6, 9, true}}};
    static constexpr auto flag = &CrossSceneState::TrafficControl;
};
template <>
struct TrafficRow<Difficulty::Medium> {
    static constexpr const SpawnerRow& spawner = kTrafficSpawnerMediumRow;
    static constexpr std::array<SlotGroup, 3> groups{{{0, 2, true}, {2, 4, true}, {4, 6, true}}};
    static constexpr auto flag = &CrossSceneState::TrafficControlMedium;
};
template <>
struct TrafficRow<Difficulty::Hard> {
    static constexpr const SpawnerRow& spawner = kTrafficSpawnerHardRow;
    static constexpr std::array<SlotGroup, 2> groups{{{0, 3, true}, {4, 7, false}}};
    static constexpr auto flag = &CrossSceneState::TrafficControlHard;
};

template <Difficulty D>
class TrafficBlock final : public Behaviour, public ObstaclePrefabs {
public:
    using Row = TrafficRow<D>;
    using Spawner = LayingSpawner<Row::spawner>;
    /// Seconds a block stays after it has answered the flag.
    static constexpr float kLingerSeconds = 1.5f;

    Handle<Spawner> groundSpawner;

    void start() override;
    void update();

    static void describe(ClassBuilder<TrafficBlock>& c) {
        c.field("groundSpawner", &TrafficBlock::groundSpawner);
        ObstaclePrefabs::describe(c, Row::groups.size());
    }

private:
    void SpawnObstacle();
};

using TrafficControl = TrafficBlock<Difficulty::Easy>;
using TrafficControlMedium = TrafficBlock<Difficulty::Medium>;
using TrafficControlHard = TrafficBlock<Difficulty::Hard>;

/// Raises its difficulty's `NextTrafficTime` whenever any object leaves its trigger volume.
template <Difficulty D>
class NextTrafficTrigger final : public Behaviour {
public:
    void onTriggerExit(SceneObject& other) override;
    static void describe(ClassBuilder<NextTrafficTrigger>&) {}
};

using NextTraffic = NextTrafficTrigger<Difficulty::Easy>;
using NextTrafficMedium = NextTrafficTrigger<Difficulty::Medium>;
using NextTrafficHard = NextTrafficTrigger<Difficulty::Hard>;

}  // namespace tarmac
