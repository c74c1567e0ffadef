#pragma once
/// Small vector, quaternion and colour types shared by every layer.
///
/// Axes: y is up, z is forward, x is right, in a left-handed frame. Euler angles are degrees, applied about
/// z, then x, then y, so a heading is a turn about y.
#include <cmath>

#include "host/portable_math.hpp"

namespace tarmac {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    friend bool operator==(Vec3, Vec3) = default;
};

inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) {
    return std::sqrt(dot(a, a));
}
inline Vec3 normalized(Vec3 a) {
    float len = length(a);
    return len > 0 ? a * (1.0f / len) : Vec3{};
}

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

/// A unit quaternion; w is the scalar part.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat axisAngle(Vec3 axis, float degrees) {
        float half = degrees * kDegToRad * 0.5f;
        float s = portableSin(half);
        return {axis.x * s, axis.y * s, axis.z * s, portableCos(half)};
    }
    /// Rotation by Euler angles in degrees: about z first, then x, then y.
    static Quat euler(Vec3 degrees) {
        return axisAngle({0, 1, 0}, degrees.y) * axisAngle({1, 0, 0}, degrees.x) *
               axisAngle({0, 0, 1}, degrees.z);
    }

    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    Quat inverse() const { return {-x, -y, -z, w}; }
    Vec3 rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = 2.0f * cross(u, v);
        return v + w * t + cross(u, t);
    }
    /// Euler angles in degrees, each in [0, 360), matching `euler`.
    Vec3 toEuler() const;
};

inline Vec3 Quat::toEuler() const {
    // Rows of the rotation matrix needed for the y-x-z decomposition.
    float m12 = 2 * (y * z - w * x);
    float sinX = std::fmax(-1.0f, std::fmin(1.0f, -m12));
    float ex = portableAsin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.99999f) {
        ey = portableAtan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        ez = portableAtan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {
        // Gimbal lock: fold the roll into the heading.
        ey = portableAtan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        ez = 0;
    }
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.0f);
        if (r < 0) r += 360.0f;
        if (r >= 359.9995f) r = 0;
        return r;
    };
    return {wrap(ex * kRadToDeg), wrap(ey * kRadToDeg), wrap(ez * kRadToDeg)};
}

/// Red, green, blue and alpha, each 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

}  // namespace tarmac
