#include "models/wheel_meshes.hpp"

#include <cmath>

namespace tarmac::models {

namespace {

constexpr int kTyreSegments = 14;
constexpr float kTau = 6.2831853f;

/// A point on the wheel's face at angle `a` and distance `r` from the axle, `x` out from its centre.
Vec3 onFace(float x, float r, float a) {
    return {x, r * std::cos(a), r * std::sin(a)};
}

/// `count` spokes from the hub to the barrel, each turned `twist` radians along its length.
void spokes(MeshBuilder& out, int count, float hub, float rim, float x, float width, float depth, float twist,
            float phase = 0) {
    for (int i = 0; i < count; ++i) {
        float a = phase + kTau * static_cast<float>(i) / static_cast<float>(count);
        Vec3 from = onFace(x, hub, a), to = onFace(x, rim, a + twist);
        out.beam(from, to, {1, 0, 0}, depth, width);
    }
}

}  // namespace

float rimRadius(float radius) {
    return 0.64f * radius;
}

void addTyre(MeshBuilder& out, Vec3 centre, float radius, float width) {
    float h = 0.5f * width, in = rimRadius(radius), shoulder = std::min(0.05f, 0.25f * width);
    out.revolve({{-h, in},
                 {h, in},
                 {h, radius - shoulder},
                 {h - shoulder, radius},
                 {-h + shoulder, radius},
                 {-h, radius - shoulder}},
                centre, kTyreSegments);
}

void addRimBarrel(MeshBuilder& out, Vec3 centre, float radius, float width) {
    float h = 0.5f * width - 0.015f, r = rimRadius(radius);
    out.revolve({{-h, r - 0.03f}, {h, r - 0.03f}, {h, r + 0.006f}, {-h, r + 0.006f}}, centre, kTyreSegments);
}

void addWheelBack(MeshBuilder& out, Vec3 centre, float radius, float width) {
    // The inner side is the one towards the car's middle.
    float in = centre.x < 0 ? 1.0f : -1.0f, h = 0.5f * width, r = rimRadius(radius) - 0.02f;
    float x0 = in * (h - 0.01f), x1 = in * (h - 0.04f);
    out.revolve({{x0, 0}, {x1, 0}, {x1, r}, {x0, r}}, centre, kTyreSegments);
}

void addRimFace(MeshBuilder& out, RimStyle style, float radius, float width) {
    float rim = rimRadius(radius) - 0.02f, hub = 0.24f * rim;
    // The face sits a little inside the tyre's side wall.
    float outer = 0.5f * width - 0.02f, x = outer - 0.02f;
    out.revolve({{x - 0.03f, 0}, {outer + 0.008f, 0}, {outer + 0.008f, hub}, {x - 0.03f, hub}}, {}, 10);
    switch (style) {
        case RimStyle::Star5:
            spokes(out, 5, 0.8f * hub, rim, x, 0.22f * rim, 0.035f, 0);
            break;
        case RimStyle::Spoke10:
            spokes(out, 10, 0.8f * hub, rim, x, 0.08f * rim, 0.03f, 0);
            break;
        case RimStyle::Split6:
            spokes(out, 6, 0.8f * hub, rim, x, 0.07f * rim, 0.03f, 0.12f);
            spokes(out, 6, 0.8f * hub, rim, x, 0.07f * rim, 0.03f, -0.12f);
            break;
        case RimStyle::Turbine:
            spokes(out, 12, 0.8f * hub, rim, x, 0.12f * rim, 0.02f, 0.45f);
            break;
        case RimStyle::Dish:
            // A flat dish with a raised ring near its edge.
            out.revolve({{x - 0.015f, hub}, {x + 0.012f, hub}, {x + 0.012f, rim}, {x - 0.015f, rim}}, {}, 16);
            out.revolve(
                {{x, 0.72f * rim}, {x + 0.025f, 0.72f * rim}, {x + 0.025f, 0.82f * rim}, {x, 0.82f * rim}},
                {}, 16);
            break;
    }
}

}  // namespace tarmac::models
