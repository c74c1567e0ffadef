#pragma once
/// The light a frame is drawn in, read from the scene's look: the sun, the ambient fill, the sky's colours
/// and the fog. A scene without a look keeps the renderer's plain daylight, lit by its own first sun light.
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
    /// What the scene's lamps' light is multiplied by: a look's daylight washes their pools out.
    float lampShare;
    float litWindows;
    bool sunDisc;
};

Lighting lightingOf(const FrameScene& scene);

}  // namespace tarmac::frontend
