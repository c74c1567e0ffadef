/*
 * Collects triangles as a flat list of corners, three to a face, and turns them into vertices with
 * normals at the end. box and beam reduce their shapes to rings for loft, while revolve makes its
 * own faces; loft and revolve both finish with orientPiece, which turns the new piece outward.
 * finish needs the whole list, since a corner's normal depends on the faces that meet there, and
 * it empties the builder for the next part.
 */
#include "models/mesh_builder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace tarmac::models {

namespace {

/// Positions that round to the same tenth of a millimetre are one corner for smoothing.
std::uint64_t cornerKey(Vec3 p) {
    // Each axis gets 21 bits, with 2^20 added so that negative values fit: 0.5 m becomes 5000 +
    // 1048576 = 1053576. That covers about 104.8 m either side of the origin; beyond it the mask
    // wraps, and distant corners could share a key.
    auto q = [](float v) {
        return static_cast<std::uint64_t>(std::llround(v * 1e4f) + (1 << 20)) & 0x1FFFFF;
    };
    return q(p.x) | q(p.y) << 21 | q(p.z) << 42;
}

}  // namespace

// Splits along the diagonal from a to c, and both halves keep the winding of a, b, c, d.
void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    corners_.insert(corners_.end(), {a, b, c, a, c, d});
}

// Sums the signed volumes of the tetrahedra between the origin and each face, from corner `first`
// on. A negative sum means the piece is inside out, and all its faces are flipped together. This
// needs a closed piece whose faces already agree in winding.
void MeshBuilder::orientPiece(std::size_t first) {
    float volume = 0;
    for (std::size_t i = first; i + 2 < corners_.size(); i += 3)
        volume += dot(corners_[i], cross(corners_[i + 1], corners_[i + 2]));
    if (volume < 0)
        for (std::size_t i = first; i + 2 < corners_.size(); i += 3)
            std::swap(corners_[i + 1], corners_[i + 2]);
}

// Points are joined by index, so the rings need equal counts and the same starting point and
// direction. The ends are fans from point 0, which suits convex outlines. Four rings of eight
// points give 3 * 8 * 2 side triangles and 2 * 6 at the ends, 60 in all.
void MeshBuilder::loft(const std::vector<Ring>& rings) {
    if (rings.size() < 2 || rings.front().size() < 3) return;
    std::size_t first = corners_.size(), n = rings.front().size();
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (std::size_t j = 0; j < n; ++j) {
            std::size_t k = (j + 1) % n;
            quad(rings[r][j], rings[r][k], rings[r + 1][k], rings[r + 1][j]);
        }
    // Fans over the end rings, the first one turned to face the other way.
    for (std::size_t j = 1; j + 1 < n; ++j) {
        const Ring& end = rings.back();
        corners_.insert(corners_.end(), {end[0], end[j], end[j + 1]});
        const Ring& start = rings.front();
        corners_.insert(corners_.end(), {start[0], start[j + 1], start[j]});
    }
    orientPiece(first);
}

void MeshBuilder::box(Vec3 low, Vec3 high, float bevel) {
    Vec3 extent = high - low;
    // With a smallest side of 0.1 m the bevel is at most 0.03 m, so opposite bevels never meet.
    // `low` must not exceed `high` on any axis, as std::clamp needs its bounds in order.
    bevel = std::clamp(bevel, 0.0f, 0.3f * std::min({extent.x, extent.y, extent.z}));
    // An outline in x-y at depth z, its corners cut by `cut`, shrunk by `inset`.
    auto outline = [&](float z, float inset, float cut) {
        float x0 = low.x + inset, x1 = high.x - inset, y0 = low.y + inset, y1 = high.y - inset;
        if (cut <= 0) return Ring{{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
        return Ring{{x0 + cut, y0, z}, {x1 - cut, y0, z}, {x1, y0 + cut, z}, {x1, y1 - cut, z},
                    {x1 - cut, y1, z}, {x0 + cut, y1, z}, {x0, y1 - cut, z}, {x0, y0 + cut, z}};
    };
    if (bevel <= 0) {
        loft({outline(low.z, 0, 0), outline(high.z, 0, 0)});
        return;
    }
    // The end faces are inset by the bevel, so the edges round them are cut off too.
    float cutEnd = 0.5f * bevel;
    loft({outline(low.z, bevel, cutEnd), outline(low.z + bevel, 0, bevel), outline(high.z - bevel, 0, bevel),
          outline(high.z, bevel, cutEnd)});
}

void MeshBuilder::beam(Vec3 from, Vec3 to, Vec3 widthAxis, float width, float thickness) {
    Vec3 along = normalized(to - from);
    // Only the part of `widthAxis` square to the beam is kept, so the axis may be a rough
    // direction but must not run along the beam.
    Vec3 w = normalized(widthAxis - along * dot(widthAxis, along)) * (0.5f * width);
    if (length(along) == 0 || length(w) == 0) return;
    Vec3 t = cross(along, normalized(w)) * (0.5f * thickness);
    auto ring = [&](Vec3 c) { return Ring{c - w - t, c + w - t, c + w + t, c - w + t}; };
    loft({ring(from), ring(to)});
}

// Spins a closed profile round the x axis through `centre`: a point's x lies along the axis and
// its y is the radius. The last point joins back to the first.
void MeshBuilder::revolve(const std::vector<Vec2>& profile, Vec3 centre, int segments, float phase) {
    if (profile.size() < 3 || segments < 3) return;
    std::size_t first = corners_.size(), n = profile.size();
    auto at = [&](std::size_t j, int s) {
        float a = phase + 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
        Vec2 p = profile[j % n];
        return centre + Vec3{p.x, p.y * std::cos(a), p.y * std::sin(a)};
    };
    for (int s = 0; s < segments; ++s)
        for (std::size_t j = 0; j < n; ++j) {
            // If point j + 1 has radius 0, b and c coincide and only a, c, d remains; if point j
            // has, a and d coincide and only a, b, c remains.
            Vec3 a = at(j, s), b = at(j + 1, s), c = at(j + 1, s + 1), d = at(j, s + 1);
            // A profile point on the axis closes the solid there: skip the faces that fold to nothing.
            if (length(cross(b - a, c - a)) > 1e-10f) corners_.insert(corners_.end(), {a, b, c});
            if (length(cross(c - a, d - a)) > 1e-10f) corners_.insert(corners_.end(), {a, c, d});
        }
    orientPiece(first);
}

TriangleList MeshBuilder::finish() {
    std::size_t faces = corners_.size() / 3;
    std::vector<Vec3> faceNormal(faces), faceArea(faces);
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> facesAt;
    for (std::size_t f = 0; f < faces; ++f) {
        Vec3 a = corners_[3 * f], b = corners_[3 * f + 1], c = corners_[3 * f + 2];
        // The cross product's length is twice the face's area, so larger faces weigh more in the
        // smoothed normal.
        faceArea[f] = cross(b - a, c - a);
        faceNormal[f] = normalized(faceArea[f]);
        for (int k = 0; k < 3; ++k)
            facesAt[cornerKey(corners_[3 * f + static_cast<std::size_t>(k)])].push_back(
                static_cast<std::uint32_t>(f));
    }
    const float limit = std::cos(kSmoothAngle * kDegToRad);
    TriangleList out;
    out.reserve(corners_.size());
    for (std::size_t i = 0; i < corners_.size(); ++i) {
        Vec3 own = faceNormal[i / 3], sum{};
        // Only faces within kSmoothAngle of this corner's own face count, so sharper edges stay
        // hard. Corners are not shared between faces, which lets one position carry several
        // normals.
        for (std::uint32_t f : facesAt[cornerKey(corners_[i])])
            if (dot(faceNormal[f], own) >= limit) sum += faceArea[f];
        Vec3 n = normalized(sum);
        out.push_back({corners_[i], length(n) > 0 ? n : own});
    }
    corners_.clear();
    return out;
}

}  // namespace tarmac::models
