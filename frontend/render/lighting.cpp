#include "frontend/render/lighting.hpp"

namespace tarmac::frontend {

namespace {

Vec3 rgb(Color c, float scale = 1) {
    return {c.r * scale, c.g * scale, c.b * scale};
}

}  // namespace

Lighting lightingOf(const FrameScene& scene) {
    if (const Look* look = scene.look)
        return {normalized(scene.lookSunDirection),
                rgb(look->sun, look->sunIntensity),
                rgb(look->ambient),
                rgb(look->zenith),
                rgb(look->horizon),
                look->fogDistance,
                look->glow,
                look->litWindows,
                look->sunDisc};
    // A look's defaults are the plain daylight; the scene's first sun light, if any, stands in for its sun.
    Look day;
    Lighting out{normalized({0.35f, -1.0f, 0.45f}),
                 rgb(day.sun, day.sunIntensity),
                 rgb(day.ambient),
                 rgb(day.zenith),
                 rgb(day.horizon),
                 day.fogDistance,
                 day.glow,
                 day.litWindows,
                 day.sunDisc};
    for (const LightItem& l : scene.lights)
        if (l.type == Light::Type::Sun) {
            out.sunDirection = normalized(l.direction);
            out.sunRadiance = l.radiance;
            break;
        }
    return out;
}

}  // namespace tarmac::frontend
