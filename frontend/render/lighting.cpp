#include "frontend/render/lighting.hpp"

namespace tarmac::frontend {

namespace {

Vec3 rgb(Color c, float scale = 1) {
    return {c.r * scale, c.g * scale, c.b * scale};
}

Lighting lightingOf(const Look& look, Vec3 sunDirection, float lampShare) {
    return {.sunDirection = normalized(sunDirection),
            .sunRadiance = rgb(look.sun, look.sunIntensity),
            .ambient = rgb(look.ambient),
            .zenith = rgb(look.zenith),
            .horizon = rgb(look.horizon),
            .fogDistance = look.fogDistance,
            .glow = look.glow,
            .lampShare = lampShare,
            .litWindows = look.litWindows,
            .sunDisc = look.sunDisc};
}

}  // namespace

Lighting lightingOf(const FrameScene& scene) {
    if (scene.look)
        return lightingOf(*scene.look, scene.lookSunDirection,
                          0.1f + 0.9f * scene.look->glow * scene.look->glow);
    // A look's defaults are the plain daylight; the scene's first sun light, if any, stands in for its sun,
    // and its lamps shine in full as they always have.
    Lighting out = lightingOf(Look{}, {0.35f, -1.0f, 0.45f}, 1);
    for (const LightItem& l : scene.lights)
        if (l.type == Light::Type::Sun) {
            out.sunDirection = normalized(l.direction);
            out.sunRadiance = l.radiance;
            break;
        }
    return out;
}

}  // namespace tarmac::frontend
