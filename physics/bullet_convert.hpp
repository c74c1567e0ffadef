#pragma once
/// The one place where the game's frame meets Bullet's.
///
/// The game is left-handed (x right, y up, z forward); Bullet is right-handed. We mirror the z axis: a point
/// (x, y, z) of the game is (x, y, -z) in Bullet, and so are directions, normals and linear velocities. A
/// mirror maps a rotation R to M R M, which for a quaternion keeps the z part and the scalar and negates x
/// and y; angular velocities are axial vectors and change the same way. Body-local coordinates mirror too, so
/// a car's forward
/// (+z in the game) is -z in Bullet's chassis frame.
#include <btBulletDynamicsCommon.h>

#include "host/math.hpp"

namespace tarmac::physics {

inline btVector3 toBullet(Vec3 v) {
    return {v.x, v.y, -v.z};
}
inline Vec3 toGame(const btVector3& v) {
    return {v.x(), v.y(), -v.z()};
}

inline btQuaternion toBullet(Quat q) {
    return {-q.x, -q.y, q.z, q.w};
}
inline Quat toGame(const btQuaternion& q) {
    return {-q.x(), -q.y(), q.z(), q.w()};
}

/// Angular velocities (radians per second about each axis) are axial vectors.
inline btVector3 axialToBullet(Vec3 v) {
    return {-v.x, -v.y, v.z};
}
inline Vec3 axialToGame(const btVector3& v) {
    return {-v.x(), -v.y(), v.z()};
}

inline btTransform toBullet(Vec3 position, Quat rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}

}  // namespace tarmac::physics
