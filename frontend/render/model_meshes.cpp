/*
 * Builds car models on demand and keeps their parts as indexed meshes. `find` answers from
 * `parts_`; on a miss it builds the whole model, appends its meshes to the caller's vector and
 * records their indices, while `casters_` notes what `shadowCaster` should return for each. Both
 * maps hold positions in that vector, so every call must pass the same one, and its entries must
 * not be moved or removed. `ModelMeshes` deletes no GL objects; `releaseMesh` does that for one
 * mesh.
 */
#include "frontend/render/model_meshes.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "models/car_generator.hpp"

namespace tarmac::frontend {

// Takes three corners per triangle. A flat quad's six corners become four vertices and six
// indices. Empty input gives a count of 0 and a sphere of radius 0 at the origin.
GpuMesh uploadMesh(const std::vector<models::MeshVertex>& triangles) {
    // Each distinct corner once, by its bytes: position and normal alike.
    std::vector<models::MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::unordered_map<std::string, std::uint32_t> seen;
    for (const models::MeshVertex& v : triangles) {
        std::string key(reinterpret_cast<const char*>(&v), sizeof v);
        // The size before the push is the index a new corner will get; for a repeated one `at`
        // points to the first.
        auto [at, added] = seen.emplace(std::move(key), static_cast<std::uint32_t>(vertices.size()));
        if (added) vertices.push_back(v);
        indices.push_back(at->second);
    }
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(models::MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The element buffer belongs to the vertex array, so binding the array brings it along.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(models::MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(models::MeshVertex),
                          reinterpret_cast<const void*>(offsetof(models::MeshVertex, normal)));
    // Unbound before anything else binds an element buffer, which would otherwise replace this
    // mesh's own.
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(indices.size());
    // Starts inside out, so the first vertex sets both corners of the box.
    Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    for (const models::MeshVertex& v : vertices) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
                std::max(high.z, v.position.z)};
    }
    m.centre = (low + high) * 0.5f;
    // Measured to the farthest vertex, which is often tighter than the box's half diagonal.
    for (const models::MeshVertex& v : vertices)
        m.radius = std::max(m.radius, length(v.position - m.centre));
    return m;
}

std::size_t ModelMeshes::shadowCaster(std::size_t mesh) const {
    auto found = casters_.find(mesh);
    return found == casters_.end() ? mesh : found->second;
}

void releaseMesh(GpuMesh& m) {
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    // Clears the handles, so releasing the same mesh again does nothing.
    m = {};
}

// Appending can move the elements of `meshes`, so keep the returned index and not a pointer to the
// mesh.
std::size_t ModelMeshes::find(const std::string& name, std::vector<GpuMesh>& meshes) {
    auto known = parts_.find(name);
    if (known != parts_.end()) return known->second;
    // "7/Body" gives model "7"; a name without a slash is taken whole as the model.
    std::size_t slash = name.rfind('/');
    std::string model = slash == std::string::npos ? name : name.substr(0, slash);
    const models::CarParams* params = nullptr;
    if (table_)
        if (auto row = table_->models.find(model); row != table_->models.end()) params = &row->second;
    if (!params) {
        SDL_Log("tarmac: no car model '%s' for the mesh '%s'; it is not drawn", model.c_str(), name.c_str());
        // Remembering the failure limits the log to one line, but also means that a table set
        // later is not searched for this name.
        parts_.emplace(name, kNone);
        return kNone;
    }
    // The whole model at once: its other parts are about to be asked for too.
    models::CarModel built = models::buildCar(*params);
    std::size_t body = kNone;
    for (const models::SubMesh& part : built.parts) {
        std::string key = model + "/" + part.part;
        // Asking for a part the model lacks builds the model again; this skips the parts already
        // uploaded, and with `body` left at `kNone` the outline too.
        if (parts_.count(key)) continue;
        if (part.triangles.empty()) {
            // An empty part is a known name with nothing to draw, so it is not logged.
            parts_.emplace(key, kNone);
            continue;
        }
        if (part.part == models::kShadowParts[0]) body = meshes.size();
        // Each part starts by casting nothing; only the body's entry is replaced below.
        casters_.emplace(meshes.size(), kNone);
        parts_.emplace(key, meshes.size());
        meshes.push_back(uploadMesh(part.triangles));
    }
    if (body != kNone) {
        // The outline has no name in `parts_`, so it is reached only through the body's entry
        // here.
        casters_[body] = meshes.size();
        meshes.push_back(uploadMesh(models::shadowOutline(built)));
    }
    auto found = parts_.find(name);
    if (found != parts_.end()) return found->second;
    SDL_Log("tarmac: car model '%s' has no part '%s'; it is not drawn", model.c_str(), name.c_str());
    parts_.emplace(name, kNone);
    return kNone;
}

}  // namespace tarmac::frontend
