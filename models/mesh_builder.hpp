#pragma once
/// Closed low-poly pieces for the car generator: bevelled boxes, beams, lofts of cross-sections and solids
/// of revolution. Each piece is closed and wound outwards; normals are smoothed across edges sharper than
/// `kSmoothAngle` apart no more, so bevels read as rounded edges while box faces stay flat.
#include <vector>

#include "models/mesh.hpp"

namespace tarmac::models {

/// Faces closer than this (degrees) share their normals at a common corner.
constexpr float kSmoothAngle = 50;

/// A closed ring of convex outline points, the same way round in every ring of a loft.
using Ring = std::vector<Vec3>;

class MeshBuilder {
public:
    /// A box from `low` to `high` with its edges cut off by `bevel` metres.
    void box(Vec3 low, Vec3 high, float bevel);
    /// A bar from `from` to `to`: `width` across it along `widthAxis` (made square to the bar), `thickness`
    /// along the third axis. Pillars, spokes, rails.
    void beam(Vec3 from, Vec3 to, Vec3 widthAxis, float width, float thickness);
    /// A solid through the rings in order, each the same count of points, closed with flat caps.
    void loft(const std::vector<Ring>& rings);
    /// A closed profile of (x, radius) points turned about the x axis through `centre` in `segments` steps,
    /// starting `phase` radians round.
    void revolve(const std::vector<Vec2>& profile, Vec3 centre, int segments, float phase = 0);
    /// The triangles with smoothed normals; the builder is left empty.
    TriangleList finish();

private:
    /// Turns the triangles added since `first` inside out when they enclose a negative volume, so every
    /// piece is wound outwards whichever way round its outline was given.
    void orientPiece(std::size_t first);
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);

    std::vector<Vec3> corners_;
};

}  // namespace tarmac::models
