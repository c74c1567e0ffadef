/*
 * Adds the menu classes to the registry it is given, pairing each C++ type with the text name it
 * is registered under.
 */
#include "game/menus/register_menus.hpp"

#include "game/menus/career_menu.hpp"
#include "game/menus/dravo_coins.hpp"
#include "game/menus/dravo_map_control.hpp"
#include "game/menus/dravo_menu.hpp"
#include "game/menus/map_controller.hpp"
#include "game/menus/menu_custom_controll.hpp"
#include "game/menus/menu_race_select.hpp"
#include "game/menus/runner_menu.hpp"
#include "game/menus/unlocked_maps.hpp"

namespace tarmac {

void registerMenus(ClassRegistry& registry) {
    // The string is independent of the type: renaming a class leaves its registered name as it was
    // until the text is edited too.
    registry.add<MenuCustomControll>("MenuCustomControll");
    registry.add<DravoMenu>("DravoMenu");
    registry.add<MapController>("MapController");
    registry.add<UnlockedMaps>("UnlockedMaps");
    registry.add<MenuRaceSelect>("MenuRaceSelect");
    registry.add<RunnerMenu>("RunnerMenu");
    registry.add<DravoMapControl>("DravoMapControl");
    registry.add<DravoCoins>("DravoCoins");
    registry.add<CareerMenu>("CareerMenu");
}

}  // namespace tarmac
