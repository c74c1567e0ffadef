#pragma once
// A driving scene put together in code, as the content's city drives look: a grid of streets and buildings,
// traffic, street lamps, the player's car with its rig, and a driving interface. Shared by the window tests
// and the frame-time benchmark.
#include "built_scene.hpp"

namespace tarmac::test {

/// The paint of the player's car.
constexpr Color kPlayerPaint{0.9f, 0.2f, 0.1f, 1};

/// One car under `parent`: body, cabin, four wheels, head and tail lights.
void carFromShapes(BuiltScene& s, SceneObject& parent, Color paint);

/// The whole drive, dressed for medium or low graphics; the player's car is the object "Player".
void cityDrive(BuiltScene& s, bool lowGraphics);

}  // namespace tarmac::test
