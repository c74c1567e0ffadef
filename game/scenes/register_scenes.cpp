/*
 * Adds the scene controllers, spawn placements and on-foot players to the game registry under
 * their names. It is the last group called when that registry is built, so these classes come
 * after the others in update order.
 */
#include "game/scenes/register_scenes.hpp"

#include "game/player/first_person_controller.hpp"
#include "game/player/player_controller.hpp"
#include "game/scenes/city_controller.hpp"
#include "game/scenes/dravo_controller.hpp"
#include "game/scenes/race_controller.hpp"
#include "game/scenes/runner_controller.hpp"
#include "game/scenes/spawn_placement.hpp"

namespace tarmac {

void registerScenes(ClassRegistry& registry) {
    // Within the group, the controllers precede the spawn placements and the players come last;
    // reordering the lines changes the order in which they update.
    registry.add<CityController>("CityController");
    registry.add<RaceController>("RaceController");
    registry.add<DravoController>("DravoController");
    registry.add<RunnerController>("RunnerController");
    registry.add<MapPositionControl>("MapPositionControl");
    registry.add<Map2PositionControl>("Map2PositionControl");
    registry.add<BeachCity>("BeachCity");
    registry.add<JapanCity1>("JapanCity1");
    registry.add<JapanCity2>("JapanCity2");
    registry.add<QVRcity>("QVRcity");
    registry.add<StuntCity>("StuntCity");
    registry.add<TestGround>("TestGround");
    registry.add<PlayerController>("PlayerController");
    registry.add<FirstPersonController>("FirstPersonController");
}

}  // namespace tarmac
