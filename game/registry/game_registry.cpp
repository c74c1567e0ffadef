#include "game/registry/game_registry.hpp"

#include "game/customise/register_customise.hpp"
#include "game/effects/register_effects.hpp"
#include "game/highway/register_highway.hpp"
#include "game/menus/menu_controller.hpp"
#include "game/menus/register_menus.hpp"
#include "game/race/register_race.hpp"
#include "game/scenes/register_scenes.hpp"
#include "game/state/cross_scene_state.hpp"

namespace tarmac {

namespace {
/// Each class describes its own fields and operations; the registry lists them once, in Update order.
ClassRegistry build() {
    ClassRegistry r;
    r.add<MenuController>("MenuController");
    registerMenus(r);
    registerHighway(r);
    registerEffects(r);
    registerRace(r);
    registerCustomise(r);
    registerScenes(r);
    return r;
}
}  // namespace

const ClassRegistry& gameRegistry() {
    static const ClassRegistry registry = build();
    return registry;
}

std::unique_ptr<LaunchState> makeLaunchState() {
    return std::make_unique<CrossSceneState>();
}

}  // namespace tarmac
