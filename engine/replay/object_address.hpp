#pragma once
/// Where an object sits in the scene tree, by each ancestor's name and place among its siblings
/// ("Canvas@2/Play@5"): unambiguous where names repeat, and checked by name when it is followed again.
#include <string>
#include <string_view>

namespace tarmac {

class SceneObject;
class World;

std::string addressOf(const SceneObject& object);
/// The object at an address, or nullptr when the tree there differs (a name or a place that does not match).
SceneObject* objectAt(const World& world, std::string_view address);

}  // namespace tarmac
