#pragma once
/// Objects as scenario files name them.
#include <cstddef>
#include <string_view>

#include "engine/core/world.hpp"

namespace tarmac {

/// The object at a slash-separated path of names from the top of the scene, or nullptr. A name alone is the
/// first object of that name; `Name[n]` is the n-th live one of that name among its siblings, from 0, for
/// copies that share a name (`Tiles/Tile[2]`).
SceneObject* findObject(const World& world, std::string_view path);

/// Live objects of this name anywhere in the scene.
std::size_t countLiveNamed(const World& world, std::string_view name);

}  // namespace tarmac
