#include "frontend/text_occlusion.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

namespace {

/// Within this far of the point (metres), a shape is the surface the text sits on.
constexpr float kSurface = 0.05f;

}  // namespace

bool hiddenBehindShapes(const FrameScene& scene, Vec3 eye, Vec3 point) {
    Vec3 ray = point - eye;
    float length = std::sqrt(dot(ray, ray));
    if (length <= kSurface) return false;
    // The segment stops short of the point, so the surface under the text does not count.
    const float end = 1 - kSurface / length;
    for (const DrawItem& item : scene.items) {
        Vec3 origin = item.model.column(3);
        bool holdsPoint = true, blocked = true;
        float enter = 0, leave = end;
        for (int axis = 0; axis < 3 && blocked; ++axis) {
            // The model's columns are the shape's axes, each as long as its size; the unit shape spans
            // -0.5..0.5 along each (a plane has no thickness).
            Vec3 a = item.model.column(axis);
            float size2 = dot(a, a);
            if (size2 < 1e-12f) {
                blocked = false;
                break;
            }
            float from = dot(eye - origin, a) / size2, along = dot(ray, a) / size2;
            float at = from + along;
            float half = item.shape == MeshShape::Plane && axis == 1 ? kSurface / std::sqrt(size2) : 0.5f;
            // The text is written on a plane that holds it (a plate), or on a shape that holds it deep inside
            // (a name inside a rear window's glass). Nearer a solid's surface than `kSurface`, the segment's
            // margin lets it show from outside.
            float tolerance = (item.shape == MeshShape::Plane ? 1 : -1) * kSurface / std::sqrt(size2);
            holdsPoint = holdsPoint && std::fabs(at) <= half + tolerance;
            if (std::fabs(along) < 1e-9f) {
                blocked = std::fabs(from) <= half;
                continue;
            }
            float t1 = (-half - from) / along, t2 = (half - from) / along;
            enter = std::max(enter, std::min(t1, t2));
            leave = std::min(leave, std::max(t1, t2));
            blocked = enter <= leave;
        }
        if (blocked && !holdsPoint) return true;
    }
    return false;
}

}  // namespace tarmac::frontend
