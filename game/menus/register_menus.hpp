#pragma once
/// The garage panels, the three map menus, the shop and the stand-in scenes' Quit, for the game registry.
#include "host/reflect.hpp"

namespace tarmac {

void registerMenus(ClassRegistry& registry);

}  // namespace tarmac
