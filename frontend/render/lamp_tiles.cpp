#include "frontend/render/lamp_tiles.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

namespace {

/// Neighbouring pieces overlap by this much, in metres, each way: their edges come from different matrices.
constexpr float kOverlapMetres = 0.02f;

void setColumn(Mat4& m, int c, Vec3 v) {
    m.at(0, c) = v.x;
    m.at(1, c) = v.y;
    m.at(2, c) = v.z;
}

/// Ground, as a slab or a plane, no more than this thick in metres.
constexpr float kSlabMetres = 1;

bool cuttable(const DrawItem& item) {
    // A see-through shape would show the pieces' inner faces; a mirroring floor is found whole elsewhere.
    if (item.mesh || item.ghost || item.reflection > 0 || item.color.a < 1) return false;
    return item.shape == MeshShape::Plane ||
           (item.shape == MeshShape::Box && length(item.model.column(1)) <= kSlabMetres);
}

/// Every face of a piece lit as its top is: where two pieces meet, a pixel of one's side within the other
/// that wins the depth test against its top by a hair then shows the top's colour, not a side lit head-on
/// by a lamp. A slab's outer sides are its kerbs, a few centimetres high.
void litAsTop(Mat4& normal) {
    const Vec3 up = normal.column(1);
    setColumn(normal, 0, up);
    setColumn(normal, 2, up);
}

}  // namespace

void LampTiles::cutAlong(const DrawItem& item, int axis) {
    cuts_.assign({-0.5f, 0.5f});
    const Vec3 along = item.model.column(axis);
    const float metres = length(along);
    if (metres <= 2 * kTileMetres) return;
    // Each lamp's reach as a stretch of the axis, in the unit shape's measure, joined where they overlap.
    lit_.clear();
    const Vec3 centre = item.model.column(3);
    for (const LampReach* r : reaching_) {
        const float at = dot(r->centre - centre, along) / (metres * metres), half = r->radius / metres;
        lit_.push_back({std::max(at - half, -0.5f), std::min(at + half, 0.5f)});
    }
    std::sort(lit_.begin(), lit_.end());
    cuts_.assign({-0.5f});
    for (std::size_t i = 0; i < lit_.size();) {
        auto [from, to] = lit_[i];
        for (++i; i < lit_.size() && lit_[i].first <= to; ++i)
            to = std::max(to, lit_[i].second);
        if (from > cuts_.back()) cuts_.push_back(from);
        const int tiles = static_cast<int>(std::ceil((to - from) * metres / kTileMetres));
        for (int k = 1; k < tiles; ++k)
            cuts_.push_back(from + (to - from) * static_cast<float>(k) / static_cast<float>(tiles));
        if (to > cuts_.back()) cuts_.push_back(to);
    }
    if (cuts_.back() < 0.5f) cuts_.push_back(0.5f);
}

const std::vector<DrawItem>& LampTiles::cut(const std::vector<DrawItem>& items,
                                            const std::vector<LampReach>& reaches) {
    if (reaches.empty()) return items;
    pieces_.clear();
    bool anyCut = false;
    for (const DrawItem& item : items) {
        reaching_.clear();
        if (cuttable(item))
            for (const LampReach& r : reaches)
                if (reachesBox(r, item.model)) reaching_.push_back(&r);
        if (reaching_.empty()) {
            pieces_.push_back(item);
            continue;
        }
        // Along the shape's width (x) and its length (z); a box's height stays whole.
        cutAlong(item, 2);
        std::swap(cuts_, across_);
        cutAlong(item, 0);
        if (cuts_.size() == 2 && across_.size() == 2) {
            pieces_.push_back(item);
            continue;
        }
        anyCut = true;
        const Vec3 x = item.model.column(0), z = item.model.column(2), centre = item.model.column(3);
        const float ox = kOverlapMetres / std::max(length(x), 1e-6f),
                    oz = kOverlapMetres / std::max(length(z), 1e-6f);
        for (std::size_t i = 0; i + 1 < cuts_.size(); ++i)
            for (std::size_t k = 0; k + 1 < across_.size(); ++k) {
                const float x0 = std::max(cuts_[i] - ox, -0.5f), x1 = std::min(cuts_[i + 1] + ox, 0.5f);
                const float z0 = std::max(across_[k] - oz, -0.5f), z1 = std::min(across_[k + 1] + oz, 0.5f);
                DrawItem piece = item;
                setColumn(piece.model, 0, x * (x1 - x0));
                setColumn(piece.model, 2, z * (z1 - z0));
                setColumn(piece.model, 3, centre + x * (0.5f * (x0 + x1)) + z * (0.5f * (z0 + z1)));
                litAsTop(piece.normal);
                pieces_.push_back(piece);
            }
    }
    return anyCut ? pieces_ : items;
}

}  // namespace tarmac::frontend
