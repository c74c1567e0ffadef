#include "frontend/render/lighting.hpp"

#include <algorithm>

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

float lampShareOf(float glow) {
    // Daylight's glow stays under the threshold, so a day scene's lamps light nothing and cost nothing.
    constexpr float kDaylightGlow = 0.2f;
    return std::clamp((glow - kDaylightGlow) / (1 - kDaylightGlow), 0.0f, 1.0f);
}

Lighting lightingOf(const FrameScene& scene) {
    if (scene.look) return lightingOf(*scene.look, scene.lookSunDirection, lampShareOf(scene.look->glow));
    // A look's defaults are the plain daylight, lamps and all: by day they light nothing. The scene's first
    // sun light, if any, stands in for the look's sun.
    const Look day;
    Lighting out = lightingOf(day, {0.35f, -1.0f, 0.45f}, lampShareOf(day.glow));
    for (const LightItem& l : scene.lights)
        if (l.type == Light::Type::Sun) {
            out.sunDirection = normalized(l.direction);
            out.sunRadiance = l.radiance;
            break;
        }
    return out;
}

void chooseLamps(const std::vector<LightItem>& lights, const Lighting& lighting, Vec3 focus, std::size_t most,
                 std::vector<const LightItem*>& out) {
    out.clear();
    if (lighting.lampShare <= 0) return;
    for (const LightItem& l : lights)
        if (l.type != Light::Type::Sun && l.range > 0 &&
            (l.radiance.x > 0 || l.radiance.y > 0 || l.radiance.z > 0))
            out.push_back(&l);
    std::sort(out.begin(), out.end(), [&](const LightItem* a, const LightItem* b) {
        return length(a->position - focus) < length(b->position - focus);
    });
    if (out.size() > most) out.resize(most);
}

}  // namespace tarmac::frontend
