#pragma once
/// Road tiles: each finds its spawner when it starts and drops obstacles into its lane slots; when any object
/// leaves its trigger volume it asks for one more tile at the far end and removes itself a second later.
#include "game/highway/difficulty.hpp"
#include "game/highway/laying_spawner.hpp"
#include "game/highway/obstacle_prefabs.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"

namespace tarmac {

/// Children of a tile: 0 is the road, 1 the end point, and the obstacle slots follow from 2.
template <Difficulty D, const SpawnerRow& SpawnerOf>
class RoadTile final : public Behaviour, public ObstaclePrefabs {
public:
    using Spawner = LayingSpawner<SpawnerOf>;
    /// Obstacle templates the class binds: easy uses two of its four, medium all three, hard none.
    static constexpr std::size_t kPrefabFields = D == Difficulty::Easy ? 4 : D == Difficulty::Medium ? 3 : 0;
    /// Seconds a tile stays after an object has left it.
    static constexpr float kLingerSeconds = 1;

    Handle<Spawner> groundSpawner;

    void start() override;
    void onTriggerExit(SceneObject& other) override;

    static void describe(ClassBuilder<RoadTile>& c) {
        c.field("groundSpawner", &RoadTile::groundSpawner);
        ObstaclePrefabs::describe(c, kPrefabFields);
    }

private:
    void SpawnObstacle();
    /// Copies a template at the tile's child `slot`, unrotated, as a child of the tile.
    void place(const Template* prefab, int slot);
};

using GroundTile = RoadTile<Difficulty::Easy, kGroundSpawnerRow>;
using GroundTileMedium = RoadTile<Difficulty::Medium, kGroundSpawnerMediumRow>;
using GroundTileHard = RoadTile<Difficulty::Hard, kGroundSpawnerHardRow>;

}  // namespace tarmac
