#include "frontend/view_math.hpp"

#include <cmath>

namespace tarmac::frontend {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.at(row, k) * b.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec3 Mat4::project(Vec3 p, float* wOut) const {
    float v[4];
    for (int row = 0; row < 4; ++row)
        v[row] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
    if (wOut) *wOut = v[3];
    float inv = v[3] != 0 ? 1.0f / v[3] : 0.0f;
    return {v[0] * inv, v[1] * inv, v[2] * inv};
}

namespace {
Mat4 fromBasis(Vec3 x, Vec3 y, Vec3 z, Vec3 t) {
    Mat4 r;
    Vec3 cols[4] = {x, y, z, t};
    for (int c = 0; c < 4; ++c) {
        r.at(0, c) = cols[c].x;
        r.at(1, c) = cols[c].y;
        r.at(2, c) = cols[c].z;
    }
    return r;
}
}  // namespace

Mat4 transform(Vec3 position, Quat q, Vec3 s) {
    return fromBasis(q.rotate({1, 0, 0}) * s.x, q.rotate({0, 1, 0}) * s.y, q.rotate({0, 0, 1}) * s.z,
                     position);
}

Mat4 normalTransform(Quat q, Vec3 s) {
    auto inv = [](float v) { return v != 0 ? 1.0f / v : 0.0f; };
    return fromBasis(q.rotate({1, 0, 0}) * inv(s.x), q.rotate({0, 1, 0}) * inv(s.y),
                     q.rotate({0, 0, 1}) * inv(s.z), {});
}

namespace {
/// The view of an eye at `eye` whose right, up and forward axes are x, y and z: the axes as rows.
Mat4 viewOfAxes(Vec3 x, Vec3 y, Vec3 z, Vec3 eye) {
    Mat4 r;
    Vec3 rows[3] = {x, y, z};
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) = rows[row].x;
        r.at(row, 1) = rows[row].y;
        r.at(row, 2) = rows[row].z;
        r.at(row, 3) = -dot(rows[row], eye);
    }
    return r;
}
}  // namespace

Mat4 viewFrom(Vec3 position, Quat q) {
    return viewOfAxes(q.rotate({1, 0, 0}), q.rotate({0, 1, 0}), q.rotate({0, 0, 1}), position);
}

Vec3 eyeOf(const Mat4& view) {
    // view = [R | t] with t = -R * eye, and R is orthonormal, so eye = -R^T * t.
    const Vec3 t = view.column(3);
    return -Vec3{dot(view.column(0), t), dot(view.column(1), t), dot(view.column(2), t)};
}

Mat4 lookAt(Vec3 eye, Vec3 target) {
    Vec3 z = normalized(target - eye);
    Vec3 up = std::fabs(z.y) > 0.999f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Vec3 x = normalized(cross(up, z));
    return viewOfAxes(x, cross(z, x), z, eye);
}

Mat4 offCentre(const Mat4& projection, Vec2 centre) {
    // Clip space moved by w times the shift, so that after the divide the picture moves by it.
    Mat4 shift;
    shift.at(0, 3) = centre.x * 2 - 1;
    shift.at(1, 3) = 1 - centre.y * 2;
    return shift * projection;
}

Mat4 perspective(float fovDegrees, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovDegrees * kDegToRad * 0.5f);
    Mat4 r;
    r.m = {};
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2 * f * n / (f - n);
    r.at(3, 2) = 1;
    return r;
}

Mat4 orthographic(float hw, float hh, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 1 / hw;
    r.at(1, 1) = 1 / hh;
    r.at(2, 2) = 2 / (f - n);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

}  // namespace tarmac::frontend
