#include "game/scenes/register_scenes.hpp"

#include "game/player/first_person_controller.hpp"
#include "game/player/player_controller.hpp"
#include "game/scenes/city_controller.hpp"
#include "game/scenes/dravo_controller.hpp"
#include "game/scenes/race_controller.hpp"
#include "game/scenes/runner_controller.hpp"
#include "game/scenes/spawn_placement.hpp"

namespace tarmac {

namespace {
template <class T>
void add(ClassRegistry& r, const char* name) {
    r.add<T>(name, [](ClassBuilder<T>& c) { T::describe(c); });
}
}  // namespace

void registerScenes(ClassRegistry& registry) {
    add<CityController>(registry, "CityController");
    add<RaceController>(registry, "RaceController");
    add<DravoController>(registry, "DravoController");
    add<RunnerController>(registry, "RunnerController");
    add<MapPositionControl>(registry, "MapPositionControl");
    add<Map2PositionControl>(registry, "Map2PositionControl");
    add<BeachCity>(registry, "BeachCity");
    add<JapanCity1>(registry, "JapanCity1");
    add<JapanCity2>(registry, "JapanCity2");
    add<QVRcity>(registry, "QVRcity");
    add<StuntCity>(registry, "StuntCity");
    add<TestGround>(registry, "TestGround");
    add<PlayerController>(registry, "PlayerController");
    add<FirstPersonController>(registry, "FirstPersonController");
}

}  // namespace tarmac
