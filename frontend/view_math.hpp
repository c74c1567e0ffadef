#pragma once
/// 4x4 matrices for drawing, column-major as OpenGL reads them, in the game's left-handed frame (x right,
/// y up, z forward): view space looks along +z.
#include <array>

#include "host/math.hpp"

namespace tarmac::frontend {

struct Mat4 {
    /// m[column * 4 + row].
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
    /// The top three rows of a column: an axis of a placement for 0 to 2 (its length the scale), its
    /// position for 3.
    Vec3 column(int col) const { return {at(0, col), at(1, col), at(2, col)}; }
    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    /// The point p transformed, with the divide by w.
    Vec3 project(Vec3 p, float* wOut = nullptr) const;
};

/// Placement then scale: the matrix of a box of `scale` at `position` turned by `rotation`.
Mat4 transform(Vec3 position, Quat rotation, Vec3 scale = {1, 1, 1});
/// The normal matrix of `transform`: rotation times inverse scale (upper 3x3 used).
Mat4 normalTransform(Quat rotation, Vec3 scale);
/// From world to the view of an eye at `position` turned by `rotation` (looking along its +z).
Mat4 viewFrom(Vec3 position, Quat rotation);
/// Where the eye of a view matrix made by `viewFrom` or `lookAt` stands.
Vec3 eyeOf(const Mat4& view);
/// The eye at `eye` looking at `target`, y up.
Mat4 lookAt(Vec3 eye, Vec3 target);
/// Perspective with a vertical field of view in degrees; depth -1 at `nearZ`, 1 at `farZ`.
Mat4 perspective(float fovDegrees, float aspect, float nearZ, float farZ);
/// `projection` with the middle of its picture moved to `centre`, in fractions of the window from its left
/// and top: a view aimed at a part of the window off its middle.
Mat4 offCentre(const Mat4& projection, Vec2 centre);
/// A box of view space mapped to clip space.
Mat4 orthographic(float halfWidth, float halfHeight, float nearZ, float farZ);
/// A heading and pitch in degrees as a rotation (for cameras steered by hand).
inline Quat headingPitch(float heading, float pitch) {
    return Quat::euler({pitch, heading, 0});
}

}  // namespace tarmac::frontend
