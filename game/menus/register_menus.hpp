#pragma once
/// The garage panels, the three map menus and the shop, for the game registry.
#include "host/reflect.hpp"

namespace tarmac {

void registerMenus(ClassRegistry& registry);

}  // namespace tarmac
