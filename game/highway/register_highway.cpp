#include "game/highway/register_highway.hpp"

#include "game/highway/movers.hpp"
#include "game/highway/on_car_damage.hpp"
#include "game/highway/road_tiles.hpp"
#include "game/highway/traffic.hpp"

namespace tarmac {

namespace {
template <class T>
void add(ClassRegistry& r, const char* name) {
    r.add<T>(name, [](ClassBuilder<T>& c) { T::describe(c); });
}
}  // namespace

void registerHighway(ClassRegistry& registry) {
    add<GroundSpawner>(registry, "GroundSpawner");
    add<GroundSpawnerMedium>(registry, "GroundSpawnerMedium");
    add<GroundSpawnerHard>(registry, "GroundSpawnerHard");
    add<GroundTile>(registry, "GroundTile");
    add<GroundTileMedium>(registry, "GroundTileMedium");
    add<GroundTileHard>(registry, "GroundTileHard");
    add<TrafficSpawner>(registry, "TrafficSpawner");
    add<TrafficSpawnerMedium>(registry, "TrafficSpawnerMedium");
    add<TrafficSpawnerHard>(registry, "TrafficSpawnerHard");
    add<TrafficControl>(registry, "TrafficControl");
    add<TrafficControlMedium>(registry, "TrafficControlMedium");
    add<TrafficControlHard>(registry, "TrafficControlHard");
    add<NextTraffic>(registry, "NextTraffic");
    add<NextTrafficMedium>(registry, "NextTrafficMedium");
    add<NextTrafficHard>(registry, "NextTrafficHard");
    add<MoveForward>(registry, "MoveForward");
    add<MoveForwardVar>(registry, "MoveForwardVar");
    add<MoveBackward>(registry, "MoveBackward");
    add<MoveBackwardVar>(registry, "MoveBackwardVar");
    add<MoveBackwardFast>(registry, "MoveBackwardFast");
    add<OnCarDamage>(registry, "OnCarDamage");
}

}  // namespace tarmac
