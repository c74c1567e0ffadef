#pragma once
/// Tyres and rims: a tyre with rounded shoulders, the rim's barrel inside it, and the rim's face, shaped by
/// the wheel set's style.
#include "models/car_params.hpp"
#include "models/mesh_builder.hpp"

namespace tarmac::models {

/// The radius at which the tyre sits on its rim, for a tyre of `radius`.
float rimRadius(float radius);
void addTyre(MeshBuilder& out, Vec3 centre, float radius, float width);
void addRimBarrel(MeshBuilder& out, Vec3 centre, float radius, float width);
/// A dark disc across the inner side of the rim, so the spokes show against it and not the far side. The
/// centre is in the car's frame, where the inner side is the one towards x = 0.
void addWheelBack(MeshBuilder& out, Vec3 centre, float radius, float width);
/// The rim's face about the origin, facing +x, at the outer side of a tyre of that size.
void addRimFace(MeshBuilder& out, RimStyle style, float radius, float width);

}  // namespace tarmac::models
