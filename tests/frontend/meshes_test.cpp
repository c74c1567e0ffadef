// The unit meshes the renderer draws: the lit pass culls back faces, so every closed mesh must wind its
// triangles counter-clockwise seen from outside, or its near side would vanish.
#include <gtest/gtest.h>

#include "frontend/meshes.hpp"

namespace tarmac::frontend {
namespace {

TEST(UnitMeshes, EveryClosedMeshFacesOutwardsAndItsNormalsAgree) {
    for (MeshShape shape : {MeshShape::Box, MeshShape::Cylinder, MeshShape::Sphere}) {
        std::vector<Vertex> mesh = unitMesh(shape);
        ASSERT_EQ(mesh.size() % 3, 0u);
        for (std::size_t t = 0; t < mesh.size(); t += 3) {
            Vec3 a = mesh[t].position, b = mesh[t + 1].position, c = mesh[t + 2].position;
            Vec3 facing = cross(b - a, c - a);
            // The sphere's poles leave triangles with no area.
            if (dot(facing, facing) < 1e-10f) continue;
            Vec3 centre = (a + b + c) * (1.0f / 3);
            EXPECT_GT(dot(facing, centre), 0) << "shape " << static_cast<int>(shape) << " triangle " << t / 3;
            EXPECT_GT(dot(facing, mesh[t].normal), 0)
                << "shape " << static_cast<int>(shape) << " triangle " << t / 3;
        }
    }
}

}  // namespace
}  // namespace tarmac::frontend
