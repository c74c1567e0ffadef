#pragma once
/// Triangle meshes as the car model generator builds them: plain data, no graphics library.
#include <string>
#include <vector>

#include "host/math.hpp"

namespace tarmac::models {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

/// Triangles, three vertices each, wound counter-clockwise seen from outside by the right-hand rule.
using TriangleList = std::vector<MeshVertex>;

/// One paintable (or fixed-colour) part of a model: the renderer of one object draws it with one material.
struct SubMesh {
    std::string part;
    TriangleList triangles;
};

}  // namespace tarmac::models
