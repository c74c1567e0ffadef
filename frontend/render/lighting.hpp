#pragma once
/// The light a frame is drawn in, read from the scene's look: the sun, the ambient fill, the sky's colours
/// and the fog. A scene without a look is drawn in the plain daylight, lit by its own first sun light, its
/// lamps dark as by day.
#include <vector>

#include "frontend/scene_view.hpp"

namespace tarmac::frontend {

struct Lighting {
    /// The way the sun shines, unit length, and its colour times intensity.
    Vec3 sunDirection;
    Vec3 sunRadiance;
    Vec3 ambient;
    Vec3 zenith, horizon;
    /// As `Look::fogDistance`; 0 for no fog.
    float fogDistance;
    float glow;
    /// What the scene's lamps' light is multiplied by, 0 to 1: none by day, some at dusk, all at night.
    float lampShare;
    float litWindows;
    bool sunDisc;
};

Lighting lightingOf(const FrameScene& scene);
/// The share of their light that lamps give under a look of this `Look::glow`.
float lampShareOf(float glow);
/// Fills `out` with the lamps that light the frame, nearest `focus` first and at most `most` of them: the
/// lights other than suns that give light, and none at all when `lighting` shares none of it.
void chooseLamps(const std::vector<LightItem>& lights, const Lighting& lighting, Vec3 focus, std::size_t most,
                 std::vector<const LightItem*>& out);

}  // namespace tarmac::frontend
