/*
 * Drives a capsule character through a physics world and checks where it ends up: resting on the
 * ground, held by walls, climbing or refusing steps and slopes, and setting off triggers. The
 * walking tests add an obstacle to the fixture's world, spawn a mover at the origin and then walk
 * it, one move followed by one world step. Expected positions are worked out from the capsule's
 * size and the obstacle's faces.
 */
#include "physics/character_mover.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "physics_fixtures.hpp"

namespace tarmac::physics {
namespace {

using fixtures::boxDesc;
using fixtures::groundDesc;
using fixtures::kStep;
using fixtures::triggerDesc;

/// Radius 0.35 and height 1.8: standing, the centre is 0.9 up, plus the 1 cm gap the mover keeps.
constexpr float kStandingY = 0.91f;

class CharacterMoverTest : public ::testing::Test {
protected:
    // Builds the new mover before the assignment destroys the old one, so both exist for a moment
    // when a test spawns twice. The returned reference dies with the next spawn or reset.
    CharacterMover& spawn(Vec3 position) {
        CharacterDesc d;
        d.position = position;
        d.tag = 50;
        mover = std::make_unique<CharacterMover>(world, d);
        return *mover;
    }
    /// Walks at `speed` m/s along `direction` for `seconds`, one move per step as the game does.
    void walk(Vec3 direction, float speed, float seconds) {
        // The count is truncated, so a leftover fraction of a step is not walked. Normalizing
        // keeps diagonals at the same speed: {1, 0, 1} at 5 m/s asks for about 3.54 m along each
        // axis in a second.
        for (int i = 0; i < int(seconds / kStep); ++i) {
            mover->move(normalized(direction) * (speed * kStep));
            world.step(kStep);
        }
    }

    // Declared first so that it is destroyed last, after the mover built on it.
    PhysicsWorld world;
    BodyId ground = world.createBody(groundDesc());
    std::unique_ptr<CharacterMover> mover;
};

TEST_F(CharacterMoverTest, FallsAndStandsOnTheGround) {
    spawn({0, 3, 0});
    EXPECT_FALSE(mover->grounded());
    // No move is made here: stepping the world must bring the mover down by itself.
    fixtures::stepFor(world, 1.5f);
    EXPECT_TRUE(mover->grounded());
    EXPECT_NEAR(mover->position().y, kStandingY, 0.005f);
    EXPECT_EQ(world.transform(mover->body()).position, mover->position());
}

TEST_F(CharacterMoverTest, StopsAtAWallAndSlidesAlongIt) {
    world.createBody(boxDesc({0, 1.5f, 3}, {20, 1.5f, 0.25f}, Motion::Static, 2));
    spawn({0, kStandingY, 0});
    // Asks for 7.5 m of travel where only about 2.39 m is free, so the mover pushes at the wall
    // for most of the walk.
    walk({0, 0, 1}, 5, 1.5f);
    // The wall's face is at z = 2.75; the capsule stops a radius and its gap short of it.
    EXPECT_NEAR(mover->position().z, 2.75f - 0.35f - 0.01f, 0.01f);
    EXPECT_NEAR(mover->position().x, 0, 1e-3f);

    walk({1, 0, 1}, 5, 1);
    EXPECT_GT(mover->position().x, 3);
    EXPECT_LT(mover->position().z, 2.75f - 0.35f);
    EXPECT_NEAR(mover->position().y, kStandingY, 0.01f);
}

TEST_F(CharacterMoverTest, ClimbsLowStepsButNotHighOnes) {
    struct Case {
        float height;
        float speed;
        bool climbs;
    };
    const Case cases[] = {
        {0.2f, 1, true}, {0.2f, 4, true}, {0.3f, 2, true}, {0.6f, 1, false}, {0.6f, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.height << " at " << c.speed << " m/s");
        // The block's front face is at z = 2 and its top at c.height. The walk asks for 4 m at
        // either speed, enough to end well onto the block if nothing holds the mover back.
        BodyId step =
            world.createBody(boxDesc({0, c.height / 2, 4}, {5, c.height / 2, 2}, Motion::Static, 3));
        spawn({0, kStandingY, 0});
        walk({0, 0, 1}, c.speed, 4.0f / c.speed);
        if (c.climbs) {
            EXPECT_GT(mover->position().z, 3);
            EXPECT_NEAR(mover->position().y, c.height + kStandingY, 0.02f);
            EXPECT_TRUE(mover->grounded());
        } else {
            // A blocked capsule's centre stays its 0.35 m radius short of the face, near z = 1.65,
            // so 1.7 leaves a small margin.
            EXPECT_LT(mover->position().z, 2 - 0.3f);
            EXPECT_NEAR(mover->position().y, kStandingY, 0.02f);
        }
        // The mover goes before the block it may be standing on, and the next case starts with
        // only the ground.
        mover.reset();
        world.removeBody(step);
    }
}

TEST_F(CharacterMoverTest, WalksUpGentleSlopesButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{25, true}, Case{65, false}}) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " degrees");
        // A ramp rising along +z from z = 2, as a mesh.
        float rise = 10 * std::tan(c.degrees * kDegToRad);
        BodyDesc d;
        // Both triangles are wound so that their normals point up and back towards the walker. At
        // 25 degrees the ramp gains about 4.66 m over its 10 m run.
        d.shape = Mesh{{{-5, 0, 2}, {5, 0, 2}, {-5, rise, 12}, {5, rise, 12}}, {0, 2, 1, 1, 2, 3}};
        d.tag = 4;
        BodyId ramp = world.createBody(d);
        spawn({0, kStandingY, 0});
        walk({0, 0, 1}, 3, 2);
        if (c.climbs) {
            EXPECT_GT(mover->position().y, kStandingY + 1);
        } else {
            EXPECT_LT(mover->position().y, kStandingY + 0.3f);
            EXPECT_LT(mover->position().z, 2.5f);
        }
        mover.reset();
        world.removeBody(ramp);
    }
}

TEST_F(CharacterMoverTest, NeverPassesThroughAThinWall) {
    struct Case {
        Vec3 direction;
        float speed;
    };
    world.createBody(boxDesc({0, 1.5f, 3}, {20, 1.5f, 0.05f}, Motion::Static, 2));
    for (Case c : {Case{{0, 0, 1}, 6}, Case{{1, 0, 2}, 6}, Case{{0, 0, 1}, 30}}) {
        SCOPED_TRACE(::testing::Message() << c.speed << " m/s");
        spawn({0, kStandingY, 0});
        walk(c.direction, c.speed, 1);
        // The near face is at z = 2.95, so the centre may come no closer than 2.6. The lower bound
        // of 2.5 shows that the mover did reach the wall.
        EXPECT_LT(mover->position().z, 2.95f - 0.35f + 1e-3f);
        EXPECT_GT(mover->position().z, 2.5f);
    }
}

TEST_F(CharacterMoverTest, TriggersSeeTheWalker) {
    BodyId trigger = world.createBody(triggerDesc({0, 1, 4}, {1, 1, 1}, 100));
    spawn({0, kStandingY, 0});
    // The walk ends near z = 4, inside the trigger's span of 3 to 5, so an enter is due but no
    // exit.
    walk({0, 0, 1}, 4, 1);
    std::span<const PhysicsEvent> events = world.drainEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::TriggerEnter);
    EXPECT_EQ(events[0].a, trigger);
    EXPECT_EQ(events[0].tagB, 50u);
}

TEST_F(CharacterMoverTest, RejectsBadDescriptions) {
    CharacterDesc tooHighStep;
    tooHighStep.stepHeight = 2;
    CharacterDesc flatCapsule;
    flatCapsule.height = 0.5f;
    CharacterDesc slope;
    slope.maxSlopeDegrees = 90;
    for (const CharacterDesc& d : {tooHighStep, flatCapsule, slope})
        EXPECT_THROW(CharacterMover(world, d), std::invalid_argument);
}

}  // namespace
}  // namespace tarmac::physics
