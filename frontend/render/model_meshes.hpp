#pragma once
/// The generated car models' parts on the graphics card: a part is built and uploaded the first time a
/// renderer names it ("7/Body"), together with the rest of its model, and kept for the launch.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/gl.hpp"
#include "models/car_table.hpp"
#include "models/mesh.hpp"

namespace tarmac::frontend {

/// Indexed triangles and their vertex layout: position at attribute 0, normal at 1. Corners that triangles
/// share are stored and shaded once, which is most of a smooth mesh's corners.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    /// Indices to draw.
    GLsizei count = 0;
    /// The sphere about the middle of the mesh's box that holds it, in the mesh's own frame.
    Vec3 centre;
    float radius = 0;
};

/// Uploads triangles, positions and normals as `models::MeshVertex` lays them out.
GpuMesh uploadMesh(const std::vector<models::MeshVertex>& vertices);
void releaseMesh(GpuMesh& mesh);

class ModelMeshes {
public:
    /// Returned for a name no model part answers to; its renderer draws nothing.
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    /// Models come from `table`, which must outlive this; null draws no model at all.
    void setTable(const models::CarTable* table) { table_ = table; }
    /// The index in `meshes` of the named part, building and appending its model's parts on first sight.
    /// An unknown name is logged once.
    std::size_t find(const std::string& name, std::vector<GpuMesh>& meshes);
    /// What the shadow map draws for the mesh at `mesh` of `meshes`: a model's body stands for its whole
    /// shadow outline (`models::shadowOutline`), its other parts for nothing (`kNone`); a mesh of no model
    /// casts itself.
    std::size_t shadowCaster(std::size_t mesh) const;

private:
    const models::CarTable* table_ = nullptr;
    std::unordered_map<std::string, std::size_t> parts_;
    /// The shadow map's mesh for each model part's mesh, by its index.
    std::unordered_map<std::size_t, std::size_t> casters_;
};

}  // namespace tarmac::frontend
