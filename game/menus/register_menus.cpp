#include "game/menus/register_menus.hpp"

#include "game/menus/dravo_coins.hpp"
#include "game/menus/dravo_map_control.hpp"
#include "game/menus/dravo_menu.hpp"
#include "game/menus/map_controller.hpp"
#include "game/menus/menu_custom_controll.hpp"
#include "game/menus/menu_race_select.hpp"
#include "game/menus/runner_menu.hpp"
#include "game/menus/unlocked_maps.hpp"

namespace tarmac {

namespace {
template <class T>
void add(ClassRegistry& r, const char* name) {
    r.add<T>(name, [](ClassBuilder<T>& c) { T::describe(c); });
}
}  // namespace

void registerMenus(ClassRegistry& registry) {
    add<MenuCustomControll>(registry, "MenuCustomControll");
    add<DravoMenu>(registry, "DravoMenu");
    add<MapController>(registry, "MapController");
    add<UnlockedMaps>(registry, "UnlockedMaps");
    add<MenuRaceSelect>(registry, "MenuRaceSelect");
    add<RunnerMenu>(registry, "RunnerMenu");
    add<DravoMapControl>(registry, "DravoMapControl");
    add<DravoCoins>(registry, "DravoCoins");
}

}  // namespace tarmac
