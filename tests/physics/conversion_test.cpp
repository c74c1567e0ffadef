/*
 * Checks that directions and rotations mean the same to Bullet and to the game, although the two
 * disagree on the sign of z. Values are converted, rotated or multiplied by Bullet, converted back
 * and compared with the game's own result. The last test runs a whole world, so that angular
 * velocity is judged by the turn it produces.
 */
#include <gtest/gtest.h>

#include "physics/bullet_convert.hpp"
#include "physics/physics_world.hpp"
#include "physics_fixtures.hpp"

namespace tarmac::physics {
namespace {

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The single-axis turns help to show which axis is wrong; the mixed ones also depend on the order
// of the angles.
const Vec3 kEulers[] = {{0, 90, 0}, {30, 0, 0}, {0, 0, 45}, {10, 20, 30}, {-70, 135, 200}};
const Vec3 kVectors[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0.3f, -2, 5}};

TEST(BulletConversion, BulletRotatesAsTheGameDoes) {
    for (Vec3 e : kEulers) {
        Quat q = Quat::euler(e);
        for (Vec3 v : kVectors) {
            SCOPED_TRACE(::testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
            expectNear(toGame(quatRotate(toBullet(q), toBullet(v))), q.rotate(v));
        }
    }
}

TEST(BulletConversion, ComposedRotationsAgree) {
    Quat a = Quat::euler({10, 20, 30});
    Quat b = Quat::euler({-40, 75, 5});
    // Compared by component, so q and -q would differ here although they rotate alike.
    Quat viaBullet = toGame(toBullet(a) * toBullet(b));
    Quat direct = a * b;
    EXPECT_NEAR(viaBullet.x, direct.x, 1e-6f);
    EXPECT_NEAR(viaBullet.y, direct.y, 1e-6f);
    EXPECT_NEAR(viaBullet.z, direct.z, 1e-6f);
    EXPECT_NEAR(viaBullet.w, direct.w, 1e-6f);
}

TEST(BulletConversion, ForwardIsMinusZInBullet) {
    EXPECT_EQ(toBullet(Vec3{0, 0, 1}), btVector3(0, 0, -1));
    // A quarter heading turns forward to the right, seen through Bullet too.
    expectNear(toGame(quatRotate(toBullet(Quat::euler({0, 90, 0})), toBullet(Vec3{0, 0, 1}))), {1, 0, 0});
}

TEST(BulletConversion, AngularVelocityTurnsLikeAxisAngle) {
    PhysicsWorld world;
    world.setGravity({});
    BodyDesc d = fixtures::boxDesc({}, {0.5f, 0.5f, 0.5f}, Motion::Dynamic, 1);
    // A ball has equal inertia about every axis, so without gravity its spin axis stays fixed.
    d.shape = Sphere{0.5f};
    BodyId ball = world.createBody(d);
    Vec3 omega{0.3f, 1.0f, -0.5f};
    world.setAngularVelocity(ball, omega);
    // A sign error made in both directions would cancel out here, but not in the turn below.
    expectNear(world.angularVelocity(ball), omega);
    fixtures::stepFor(world, 0.5f);
    // The speed is about 1.158 rad/s, so half a second gives about 33.2 degrees.
    float degrees = length(omega) * 0.5f * kRadToDeg;
    Quat expected = Quat::axisAngle(normalized(omega), degrees);
    for (Vec3 v : kVectors)
        expectNear(world.transform(ball).rotation.rotate(v), expected.rotate(v), 1e-3f);
}

}  // namespace
}  // namespace tarmac::physics
