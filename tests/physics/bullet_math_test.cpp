// Bullet calls the C library's float functions from inside its own library (natively a shared one). The game
// links its own in their place, so that a step turns a body by the same bits on every platform.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace tarmac::physics {
namespace {

bool sameBits(const btQuaternion& a, const btQuaternion& b) {
    return std::memcmp(&a[0], &b[0], 4 * sizeof(btScalar)) == 0;
}

TEST(BulletMath, BulletTurnsBodiesWithTheGamesOwnSinAndCos) {
    btSphereShape shape(1);
    btRigidBody body(1, nullptr, &shape);
    std::uint32_t state = 7;
    const auto spin = [&] {
        return btScalar((state = state * 1664525u + 1013904223u) >> 8) * 0x1p-24f * 40 - 20;
    };
    const btScalar step = 1.0f / 60;
    // The same integration compiled here calls the game's functions; inside Bullet it calls whatever the
    // program links for sinf and cosf. The C library's round a few percent of these apart.
    for (int i = 0; i < 1000; ++i) {
        body.setAngularVelocity({spin(), spin(), spin()});
        btTransform insideBullet, here;
        body.predictIntegratedTransform(step, insideBullet);
        btTransformUtil::integrateTransform(body.getWorldTransform(), body.getLinearVelocity(),
                                            body.getAngularVelocity(), step, here);
        ASSERT_TRUE(sameBits(insideBullet.getRotation(), here.getRotation())) << "spin " << i;
    }
}

}  // namespace
}  // namespace tarmac::physics
