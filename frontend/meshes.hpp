#pragma once
/// The primitive shapes renderers draw, at unit size: a 1 m box, a cylinder 1 m across and 1 m tall about y,
/// a 1 m square plane facing up at y = 0, and a sphere 1 m across. Renderers scale them by their size.
#include <vector>

#include "host/math.hpp"
#include "host/render.hpp"

namespace tarmac::frontend {

struct Vertex {
    Vec3 position;
    Vec3 normal;
};

/// Triangles, three vertices each, flat normals on flat faces.
std::vector<Vertex> unitMesh(MeshShape shape);

}  // namespace tarmac::frontend
