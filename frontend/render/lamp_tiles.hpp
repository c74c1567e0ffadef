#pragma once
/// Wide ground under lamps cut into tiles, so that each tile's lamp list holds only the lamps whose light can
/// reach it: a road or the land under a row of street lamps is one shape, and software OpenGL would run
/// every lamp in that shape's list on each of its pixels.
#include <cstddef>
#include <utility>
#include <vector>

#include "frontend/render/lamp_reach.hpp"

namespace tarmac::frontend {

class LampTiles {
public:
    /// Where lamps reach, tiles are cut at most this long each way, in metres.
    static constexpr float kTileMetres = 8;

    /// `items` as they are when no lamp reaches a wide shape; else a copy with each opaque plane or slab of
    /// ground (a box at most a metre thick) more than two tiles wide that a lamp reaches cut along its length
    /// and its width: into tiles where a lamp reaches, into one long piece across each stretch no lamp
    /// reaches. The pieces overlap by a hair, so no crack opens between them; prints lie in world
    /// coordinates, so the cut does not show. The copy lives until the next call.
    const std::vector<DrawItem>& cut(const std::vector<DrawItem>& items,
                                     const std::vector<LampReach>& reaches);

private:
    /// Fills `cuts_` with where a shape is cut along one of its axes, from -0.5 to 0.5 of its unit shape.
    void cutAlong(const DrawItem& item, int axis);

    std::vector<DrawItem> pieces_;
    std::vector<const LampReach*> reaching_;
    std::vector<std::pair<float, float>> lit_;
    std::vector<float> cuts_, across_;
};

}  // namespace tarmac::frontend
