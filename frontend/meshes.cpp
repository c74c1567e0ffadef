/*
 * Builds the vertex lists of the unit shapes on the CPU, each centred on the origin. unitMesh
 * picks the builder by shape and makes a fresh list on every call. The triangles are unindexed: a
 * corner shared by several is repeated, each copy with its own normal. Corner order carries the
 * facing, so it has to agree with the normals.
 */
#include "frontend/meshes.hpp"

#include <cmath>

namespace tarmac::frontend {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 14;

// Splits the quad along its a-c diagonal. The corners must go round counter-clockwise as seen from
// the tip of n, since nothing here reorders them.
void quad(std::vector<Vertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    for (Vec3 p : {a, b, c, a, c, d})
        out.push_back({p, n});
}

std::vector<Vertex> box() {
    std::vector<Vertex> out;
    // Each face: its normal and two axes across it.
    const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                              {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                              {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (const auto& f : faces) {
        // The axes are ordered so that u x v gives the face's normal (for +x, y x z = x). Swapping
        // them would turn the face inside out.
        Vec3 c = f[0] * 0.5f, u = f[1] * 0.5f, v = f[2] * 0.5f;
        quad(out, c - u - v, c + u - v, c + u + v, c - u + v, f[0]);
    }
    return out;
}

std::vector<Vertex> cylinder() {
    std::vector<Vertex> out;
    for (int i = 0; i < kSegments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / kSegments,
              a1 = 2 * kPi * static_cast<float>(i + 1) / kSegments;
        Vec3 r0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)}, r1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
        Vec3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0};
        // Neighbouring segments get the same normal at their shared edge, so the side shades as
        // round while the caps stay flat.
        Vec3 n0 = normalized(r0), n1 = normalized(r1);
        // Counter-clockwise seen from outside, as every closed mesh here.
        for (auto [p, n] : {std::pair{r0 + bottom, n0},
                            {r1 + top, n1},
                            {r1 + bottom, n1},
                            {r0 + bottom, n0},
                            {r0 + top, n0},
                            {r1 + top, n1}})
            out.push_back({p, n});
        for (Vec3 p : {top, r1 + top, r0 + top})
            out.push_back({p, {0, 1, 0}});
        for (Vec3 p : {bottom, r0 + bottom, r1 + bottom})
            out.push_back({p, {0, -1, 0}});
    }
    return out;
}

std::vector<Vertex> sphere() {
    std::vector<Vertex> out;
    const int rings = kSegments / 2;
    auto at = [](int ring, int seg) {
        // The same integer division as for rings, so the last ring, 7 of 7, lands on the bottom
        // pole at theta = pi.
        float theta = kPi * static_cast<float>(ring) / (kSegments / 2);
        float phi = 2 * kPi * static_cast<float>(seg) / kSegments;
        Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        return Vertex{n * 0.5f, n};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // At a pole one ring shrinks to a point, so one of the two triangles there has
            // practically no area.
            Vertex a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            for (const Vertex& v : {a, b, c, a, c, d})
                out.push_back(v);
        }
    return out;
}

}  // namespace

std::vector<Vertex> unitMesh(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box:
            return box();
        case MeshShape::Cylinder:
            return cylinder();
        case MeshShape::Plane: {
            std::vector<Vertex> out;
            quad(out, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
            return out;
        }
        case MeshShape::Sphere:
            return sphere();
    }
    return {};
}

}  // namespace tarmac::frontend
