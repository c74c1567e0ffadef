#pragma once
/// Whether a scene text is hidden behind the shapes of the scene: texts are drawn over the picture, so the
/// window asks this before drawing one, as a depth test would (a plate never shows through the car's body).
#include "frontend/scene_view.hpp"

namespace tarmac::frontend {

/// True when a drawn shape lies between `eye` and `point`. Shapes count as their boxes. The surface the text
/// is written on does not hide it: a plane that holds the point (the plate), a solid reached within a few
/// centimetres of it (the body just under the plate) or one that holds it deep inside (a rear window's
/// glass).
bool hiddenBehindShapes(const FrameScene& scene, Vec3 eye, Vec3 point);

}  // namespace tarmac::frontend
