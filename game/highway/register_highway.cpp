/*
 * Adds the highway's component classes to the registry passed in, each under a string spelled like
 * its C++ type. Tiles, traffic blocks and exit triggers come in threes, one per difficulty, each
 * three being instantiations of a single template.
 */
#include "game/highway/register_highway.hpp"

#include "game/highway/movers.hpp"
#include "game/highway/on_car_damage.hpp"
#include "game/highway/road_tiles.hpp"
#include "game/highway/traffic.hpp"

namespace tarmac {

void registerHighway(ClassRegistry& registry) {
    registry.add<GroundSpawner>("GroundSpawner");
    registry.add<GroundSpawnerMedium>("GroundSpawnerMedium");
    registry.add<GroundSpawnerHard>("GroundSpawnerHard");
    // GroundTile and its two siblings are aliases of RoadTile, so the type carries no such name
    // and the string must supply it; a string swapped between difficulties would still compile.
    registry.add<GroundTile>("GroundTile");
    registry.add<GroundTileMedium>("GroundTileMedium");
    registry.add<GroundTileHard>("GroundTileHard");
    registry.add<TrafficSpawner>("TrafficSpawner");
    registry.add<TrafficSpawnerMedium>("TrafficSpawnerMedium");
    registry.add<TrafficSpawnerHard>("TrafficSpawnerHard");
    registry.add<TrafficControl>("TrafficControl");
    registry.add<TrafficControlMedium>("TrafficControlMedium");
    registry.add<TrafficControlHard>("TrafficControlHard");
    registry.add<NextTraffic>("NextTraffic");
    registry.add<NextTrafficMedium>("NextTrafficMedium");
    registry.add<NextTrafficHard>("NextTrafficHard");
    registry.add<MoveForward>("MoveForward");
    registry.add<MoveForwardVar>("MoveForwardVar");
    registry.add<MoveBackward>("MoveBackward");
    registry.add<MoveBackwardVar>("MoveBackwardVar");
    registry.add<MoveBackwardFast>("MoveBackwardFast");
    registry.add<OnCarDamage>("OnCarDamage");
}

}  // namespace tarmac
