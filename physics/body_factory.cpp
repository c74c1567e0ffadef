/*
 * Rejects a body description that Bullet could not use, and turns an accepted shape into the
 * matching Bullet collision shape. The two steps are separate: the builder checks nothing itself
 * and divides by lengths and follows indices that the validation has vetted, so validation has to
 * come first. Validation stops at the first fault by throwing, with the body's tag in the message.
 * Geometry passes through the mirrored z axis on its way to Bullet, which affects planes and
 * meshes but not the symmetric shapes.
 */
#include "physics/body_factory.hpp"

#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "physics/bullet_convert.hpp"

namespace tarmac::physics {
namespace {

[[noreturn]] void fail(const BodyDesc& desc, const std::string& what) {
    throw std::invalid_argument("body with tag " + std::to_string(desc.tag) + ": " + what);
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// NaN and infinity fail here as well as zero and negatives.
bool positive(float v) {
    return std::isfinite(v) && v > 0;
}

// The last branch takes whatever is not named before it, now only Mesh, so a new Shape alternative
// needs its own branch here and in `makeShape`.
void validateShape(const BodyDesc& desc) {
    std::visit(
        [&](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Box>) {
                if (!positive(s.halfExtents.x) || !positive(s.halfExtents.y) || !positive(s.halfExtents.z))
                    fail(desc, "box half extents must all be greater than 0");
            } else if constexpr (std::is_same_v<S, Sphere>) {
                if (!positive(s.radius)) fail(desc, "sphere radius must be greater than 0");
            } else if constexpr (std::is_same_v<S, Capsule>) {
                if (!positive(s.radius)) fail(desc, "capsule radius must be greater than 0");
                // Equality is allowed: radius 0.5 with height 1 leaves a cylinder of length 0
                // between the caps.
                if (!std::isfinite(s.height) || s.height < 2 * s.radius)
                    fail(desc, "capsule height must be at least twice its radius");
            } else if constexpr (std::is_same_v<S, Plane>) {
                // The normal may have any length but zero, because `makeShape` divides by it.
                if (!finite(s.normal) || length(s.normal) == 0 || !std::isfinite(s.offset))
                    fail(desc, "plane needs a finite non-zero normal and a finite offset");
                if (desc.motion != Motion::Static) fail(desc, "a plane must be static");
            } else {
                if (s.indices.empty() || s.indices.size() % 3 != 0)
                    fail(desc, "mesh indices must be a non-empty list of triangles (a multiple of 3)");
                for (std::size_t i = 0; i < s.indices.size(); ++i) {
                    // Indices are unsigned, so only the upper bound needs a check; with no
                    // vertices, the first index already fails.
                    if (s.indices[i] >= s.vertices.size())
                        fail(desc, "mesh index " + std::to_string(i) + " is out of range");
                }
                for (Vec3 v : s.vertices) {
                    if (!finite(v)) fail(desc, "mesh vertices must be finite");
                }
                if (desc.motion == Motion::Dynamic) fail(desc, "a mesh cannot be dynamic");
            }
        },
        desc.shape);
}

}  // namespace

void validateBodyDesc(const BodyDesc& desc) {
    if (desc.layer < 0 || desc.layer >= kLayerCount) fail(desc, "layer must be 0 to 31");
    // Triggers are exempt because they are never simulated, so their mass does not matter.
    if (desc.motion == Motion::Dynamic && !desc.isTrigger && !positive(desc.mass))
        fail(desc, "a dynamic body needs a mass greater than 0");
    if (!finite(desc.position)) fail(desc, "position must be finite");
    Quat q = desc.rotation;
    float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Unit length is not demanded; the lower bound only rejects quaternions too short to give a
    // direction.
    if (!std::isfinite(norm) || norm < 1e-6f) fail(desc, "rotation must be a finite non-zero quaternion");
    if (!std::isfinite(desc.friction) || desc.friction < 0) fail(desc, "friction must be 0 or more");
    if (!std::isfinite(desc.restitution) || desc.restitution < 0 || desc.restitution > 1)
        fail(desc, "restitution must be 0 to 1");
    validateShape(desc);
}

std::unique_ptr<btCollisionShape> makeShape(const Shape& shape, std::unique_ptr<btTriangleMesh>& mesh) {
    return std::visit(
        [&](const auto& s) -> std::unique_ptr<btCollisionShape> {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Box>) {
                // Half extents are sizes, not a direction, so they skip `toBullet`, which would
                // make z negative.
                return std::make_unique<btBoxShape>(
                    btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z));
            } else if constexpr (std::is_same_v<S, Sphere>) {
                return std::make_unique<btSphereShape>(s.radius);
            } else if constexpr (std::is_same_v<S, Capsule>) {
                // Bullet's height is that of the cylinder between the caps.
                return std::make_unique<btCapsuleShape>(s.radius, s.height - 2 * s.radius);
            } else if constexpr (std::is_same_v<S, Plane>) {
                float len = length(s.normal);
                // Normal and offset are divided by the same length, so the plane stays put: normal
                // (0, 2, 0) with offset 4 becomes (0, 1, 0) with offset 2. Mirroring both points
                // and normal leaves their dot product unchanged, so the offset keeps its sign.
                return std::make_unique<btStaticPlaneShape>(toBullet(s.normal * (1 / len)), s.offset / len);
            } else {
                mesh = std::make_unique<btTriangleMesh>();
                for (std::size_t i = 0; i < s.indices.size(); i += 3) {
                    // The mirror flips the winding; swapping two corners keeps each face's front side.
                    mesh->addTriangle(toBullet(s.vertices[s.indices[i]]),
                                      toBullet(s.vertices[s.indices[i + 2]]),
                                      toBullet(s.vertices[s.indices[i + 1]]));
                }
                // The constructor builds its bounding tree from the triangles, so they must all be
                // added before this.
                return std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            }
        },
        shape);
}

}  // namespace tarmac::physics
