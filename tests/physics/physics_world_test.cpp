/*
 * Exercises the physics world through its public calls: bodies are created from descriptions,
 * stepped or moved, then read back by id or found by raycast. The tests cover repeatable
 * simulation, contact, kinematic pushing, layer masks, ray queries, refused descriptions, stale
 * ids and bad time steps. Each test builds its own world, so no state passes between them, and the
 * table-driven ones name the running case with a trace. Simulated time moves on only when a test
 * steps the world, which makes the order of moves, steps and queries part of what is tested.
 */
#include "physics/physics_world.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "physics/character_mover.hpp"
#include "physics/vehicle_rig.hpp"
#include "physics_fixtures.hpp"

namespace tarmac::physics {
namespace {

using fixtures::boxDesc;
using fixtures::groundDesc;
using fixtures::kStep;
using fixtures::stepFor;
using fixtures::triggerDesc;

/// A scene with a little of everything: a pile of boxes, a driven car, a walker and a trigger.
struct Scene {
    // Declared first so that it is destroyed last: the car and the walker are built on this world
    // and must go before it.
    PhysicsWorld world;
    std::vector<BodyId> boxes;
    std::unique_ptr<VehicleRig> car;
    std::unique_ptr<CharacterMover> walker;

    Scene() {
        world.createBody(groundDesc());
        // Centres are 1.1 m apart in height for boxes 1 m tall, the last at 8.3 m, and x cycles
        // through 0, 0.3 and 0.6. The differing turns make the landings uneven, which gives the
        // solver many contacts to repeat exactly.
        for (int i = 0; i < 8; ++i) {
            BodyDesc d = boxDesc({0.3f * float(i % 3), 0.6f + 1.1f * float(i), 4.0f + 0.2f * float(i)},
                                 {0.5f, 0.5f, 0.5f}, Motion::Dynamic, 10 + std::uint64_t(i));
            d.rotation = Quat::euler({7.0f * float(i), 11.0f * float(i), 3.0f});
            boxes.push_back(world.createBody(d));
        }
        // Spans x -2 to 2, y 0 to 2 and z 2 to 6, so the lowest boxes start inside it and others
        // fall through.
        world.createBody(triggerDesc({0, 1, 4}, {2, 1, 2}, 99));
        VehicleDesc carDesc;
        carDesc.position = {-6, 1.2f, 0};
        car = std::make_unique<VehicleRig>(world, carDesc);
        // Set once; the input stays in force for the steps that follow.
        car->setInput({1, 0, 0.4f, false});
        CharacterDesc walkerDesc;
        walkerDesc.position = {6, 1, 0};
        walker = std::make_unique<CharacterMover>(world, walkerDesc);
    }

    void step() {
        // The walker moves before the world steps. Both scenes must keep this same order, or their
        // results could not be compared bit for bit.
        walker->move({0.05f, 0, 0.07f});
        world.step(kStep);
    }

    // Flattens the poses into seven floats a body, position then quaternion. Eight boxes, the car
    // and the walker make 70 floats, in a fixed order so that two snapshots line up.
    std::vector<float> snapshot() const {
        std::vector<float> out;
        auto add = [&](BodyId id) {
            Transform t = world.transform(id);
            out.insert(out.end(), {t.position.x, t.position.y, t.position.z, t.rotation.x, t.rotation.y,
                                   t.rotation.z, t.rotation.w});
        };
        for (BodyId b : boxes)
            add(b);
        add(car->body());
        add(walker->body());
        return out;
    }
};

TEST(PhysicsWorld, IdenticalWorldsStayBitIdentical) {
    // Two separate worlds stepped in turn, so state leaking from one into the other would show up
    // as well as any randomness within one.
    Scene a, b;
    for (int i = 0; i < 300; ++i) {
        a.step();
        b.step();
    }
    std::vector<float> sa = a.snapshot(), sb = b.snapshot();
    ASSERT_EQ(sa.size(), sb.size());
    // Compares bits and not values: even 0 against -0 counts as a difference, and no tolerance
    // hides a small drift.
    EXPECT_EQ(std::memcmp(sa.data(), sb.data(), sa.size() * sizeof(float)), 0);
    // And something did happen.
    EXPECT_GT(length(a.world.transform(a.car->body()).position - Vec3{-6, 1.2f, 0}), 5.0f);
}

TEST(PhysicsWorld, FallingBoxComesToRestOnThePlane) {
    PhysicsWorld world;
    world.createBody(groundDesc());
    BodyId box = world.createBody(boxDesc({0, 3, 0}, {0.5f, 0.5f, 0.5f}, Motion::Dynamic, 2));
    stepFor(world, 3);
    Transform t = world.transform(box);
    // At rest the centre sits one half extent above the plane, 0.5 m.
    EXPECT_NEAR(t.position.y, 0.5f, 0.02f);
    EXPECT_NEAR(t.position.x, 0, 1e-3f);
    EXPECT_LT(length(world.linearVelocity(box)), 0.05f);
}

TEST(PhysicsWorld, KinematicBodyMovedByTransformPushesADynamicOne) {
    PhysicsWorld world;
    world.createBody(groundDesc());
    BodyId pusher = world.createBody(boxDesc({-2, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, Motion::Kinematic, 2));
    BodyId crate = world.createBody(boxDesc({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, Motion::Dynamic, 3));
    // Lets both boxes settle first, so the push begins from rest.
    stepFor(world, 0.5f);
    for (int i = 1; i <= 100; ++i) {
        // Moves 3 cm a step, from -2 to 1 after 100 steps. The pusher's front face then stands at
        // 1.5, which puts the crate's centre at about 2; the check for 1.9 leaves a little slack.
        world.setTransform(pusher, {-2 + 0.03f * float(i), 0.5f, 0}, {});
        world.step(kStep);
    }
    EXPECT_FLOAT_EQ(world.transform(pusher).position.x, 1.0f);
    EXPECT_GT(world.transform(crate).position.x, 1.9f);
    // The move became the kinematic body's velocity, 1.5 m/s.
    EXPECT_NEAR(world.linearVelocity(pusher).x, 1.5f, 1e-3f);
}

// Two bodies collide only if each one's mask holds the other's layer bit, so one refusal is enough
// to let the box through. The ground keeps its default layer, 0, which is the bit that ~1u clears.
TEST(PhysicsWorld, LayerMasksDecideWhatCollides) {
    struct Case {
        const char* name;
        int boxLayer;
        // Bit n stands for layer n. Layer 31 takes the top bit, so the shift has to be done on an
        // unsigned 1.
        std::uint32_t boxMask;
        std::uint32_t groundMask;
        bool rests;
    };
    const Case cases[] = {
        {"both agree", 3, kAllLayers, kAllLayers, true},
        {"ground ignores the box's layer", 3, kAllLayers, ~(1u << 3), false},
        {"box ignores the ground's layer", 3, ~1u, kAllLayers, false},
        {"top layer", 31, kAllLayers, 1u << 31, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        BodyDesc ground = groundDesc();
        ground.mask = c.groundMask;
        world.createBody(ground);
        BodyDesc d = boxDesc({0, 1, 0}, {0.5f, 0.5f, 0.5f}, Motion::Dynamic, 2);
        d.layer = c.boxLayer;
        d.mask = c.boxMask;
        BodyId box = world.createBody(d);
        stepFor(world, 1);
        // A box that collides rests with its centre at 0.5; one that does not has fallen well past
        // the plane after a second. Any height between the two tells them apart, here 0.4.
        EXPECT_EQ(world.transform(box).position.y > 0.4f, c.rests);
    }
}

// A still scene for ray queries, never stepped. The wall fills z 4.5 to 5.5 on layer 4, and a
// trigger at z 1.5 to 2.5 stands between it and the origin, so a forward ray has to pass through
// the trigger to reach the wall. The tags 1, 2, 3 and 5 tell which body answered.
class RaycastTest : public ::testing::Test {
protected:
    RaycastTest() {
        world.createBody(groundDesc(1));
        BodyDesc wall = boxDesc({0, 1, 5}, {2, 1, 0.5f}, Motion::Static, 2);
        wall.layer = 4;
        world.createBody(wall);
        world.createBody(triggerDesc({0, 1, 2}, {1, 1, 0.5f}, 3));
        BodyDesc turned = boxDesc({-5, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, Motion::Static, 5);
        turned.rotation = Quat::euler({0, 45, 0});
        world.createBody(turned);
    }
    PhysicsWorld world;
};

TEST_F(RaycastTest, ReportsTheNearestSolidHitOnTheAskedLayers) {
    struct Case {
        const char* name;
        Vec3 origin, direction;
        // The reach is in metres from the origin: 4 stops half a metre short of the wall face at z
        // 4.5. The direction need not be of unit length, as the case with {0, 0, 2} shows.
        float length;
        std::uint32_t mask;
        bool hits;
        Vec3 point, normal;
        std::uint64_t tag;
    };
    // The turned box's local +z face looks along (1, 0, 1) / sqrt 2, its centre half a metre out that way.
    const float r = 0.70710678f;
    // The centre (-5, 0.5, 0) plus half a metre along (r, 0, r), about (-4.65, 0.5, 0.35).
    const Vec3 face{-5 + 0.5f * r, 0.5f, 0.5f * r};
    const Case cases[] = {
        {"down onto the ground", {1, 3, 0}, {0, -1, 0}, 10, kAllLayers, true, {1, 0, 0}, {0, 1, 0}, 1},
        {"forward into the wall, through the trigger",
         {0, 1, 0},
         {0, 0, 2},
         10,
         kAllLayers,
         true,
         {0, 1, 4.5f},
         {0, 0, -1},
         2},
        {"backward onto the wall's far face",
         {0, 1, 9},
         {0, 0, -1},
         10,
         kAllLayers,
         true,
         {0, 1, 5.5f},
         {0, 0, 1},
         2},
        {"too short", {0, 1, 0}, {0, 0, 1}, 4, kAllLayers, false, {}, {}, 0},
        {"wall's layer masked out", {0, 1, 0}, {0, 0, 1}, 10, ~(1u << 4), false, {}, {}, 0},
        {"starting inside the wall", {0, 1, 5}, {0, 0, 1}, 10, kAllLayers, false, {}, {}, 0},
        {"only the wall's layer", {1, 3, 5}, {0, -1, 0}, 10, 1u << 4, true, {1, 2, 5}, {0, 1, 0}, 2},
        {"onto a face of the turned box",
         face + Vec3{3 * r, 0, 3 * r},
         {-r, 0, -r},
         10,
         kAllLayers,
         true,
         face,
         {r, 0, r},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<RayHit> hit = world.raycast(c.origin, c.direction, c.length, c.mask);
        // A mismatch ends the whole test here, since the fields below can only be read from a hit.
        ASSERT_EQ(hit.has_value(), c.hits);
        if (!hit) continue;
        EXPECT_NEAR(hit->point.x, c.point.x, 1e-3f);
        EXPECT_NEAR(hit->point.y, c.point.y, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.point.z, 1e-3f);
        EXPECT_EQ(hit->tag, c.tag);
        // The tag copied into the hit must agree with the one looked up through the body's id.
        EXPECT_EQ(world.tag(hit->body), c.tag);
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-4f);
    }
}

// The ground lies 3 m below this origin, so a proper downward ray of length 10 would hit it; each
// miss is due to the bad direction or length alone.
TEST_F(RaycastTest, RejectsDegenerateRays) {
    EXPECT_FALSE(world.raycast({0, 3, 0}, {0, 0, 0}, 10, kAllLayers));
    EXPECT_FALSE(world.raycast({0, 3, 0}, {0, -1, 0}, 0, kAllLayers));
    EXPECT_FALSE(world.raycast({0, 3, 0}, {0, -1, 0}, -5, kAllLayers));
    EXPECT_FALSE(world.raycast({0, 3, 0}, {0, -1, 0}, std::numeric_limits<float>::quiet_NaN(), kAllLayers));
}

TEST_F(RaycastTest, SeesABodyWhereItWasMovedAndNotWhereItWas) {
    BodyId crate = world.createBody(boxDesc({10, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, Motion::Dynamic, 7));
    // No step follows before the rays are cast, so queries must see the new place at once. The old
    // place must answer with the ground's tag, 1.
    world.setTransform(crate, {20, 0.5f, 0}, {});
    EXPECT_EQ(world.raycast({20, 5, 0}, {0, -1, 0}, 10, kAllLayers)->tag, 7u);
    EXPECT_EQ(world.raycast({10, 5, 0}, {0, -1, 0}, 10, kAllLayers)->tag, 1u);
}

TEST(PhysicsWorld, RejectsBadDescriptionsNamingTagAndField) {
    struct Case {
        const char* name;
        BodyDesc desc;
        const char* mentions;
    };
    // Starts from a valid dynamic box tagged 42 and spoils it, so the refusal can be traced to the
    // change.
    auto with = [](auto change) {
        BodyDesc d = boxDesc({}, {0.5f, 0.5f, 0.5f}, Motion::Dynamic, 42);
        change(d);
        return d;
    };
    std::vector<Case> cases = {
        {"layer", with([](BodyDesc& d) { d.layer = 32; }), "layer"},
        {"negative layer", with([](BodyDesc& d) { d.layer = -1; }), "layer"},
        {"mass", with([](BodyDesc& d) { d.mass = 0; }), "mass"},
        {"box", with([](BodyDesc& d) {
             d.shape = Box{{1, 0, 1}};
         }),
         "box"},
        {"sphere", with([](BodyDesc& d) { d.shape = Sphere{-1}; }), "sphere"},
        {"capsule", with([](BodyDesc& d) {
             // A height of 0.8 is less than the two end caps of radius 0.5 need together, 1.0.
             d.shape = Capsule{0.5f, 0.8f};
         }),
         "capsule height"},
        {"moving plane", with([](BodyDesc& d) { d.shape = Plane{}; }), "plane"},
        {"plane normal", with([](BodyDesc& d) {
             // Made static first, because a dynamic plane is refused for its motion and the normal
             // would go untested.
             d.motion = Motion::Static;
             d.shape = Plane{{0, 0, 0}, 0};
         }),
         "normal"},
        {"mesh count", with([](BodyDesc& d) {
             d.motion = Motion::Static;
             // Two indices cannot make up a triangle.
             d.shape = Mesh{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}};
         }),
         "multiple of 3"},
        {"mesh index", with([](BodyDesc& d) {
             d.motion = Motion::Static;
             // Three vertices allow indices 0 to 2. The message must name the position of the bad
             // entry in the list, 2, and not its value, 3.
             d.shape = Mesh{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}};
         }),
         "index 2"},
        {"dynamic mesh", with([](BodyDesc& d) {
             // The triangle itself is valid; it is refused because the base description is
             // dynamic.
             d.shape = Mesh{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}};
         }),
         "dynamic"},
        {"position", with([](BodyDesc& d) { d.position.y = std::numeric_limits<float>::infinity(); }),
         "position"},
        {"rotation", with([](BodyDesc& d) {
             // A quaternion of zero length cannot be normalised into a rotation.
             d.rotation = {0, 0, 0, 0};
         }),
         "rotation"},
        {"restitution", with([](BodyDesc& d) { d.restitution = 2; }), "restitution"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        try {
            world.createBody(c.desc);
            // Reached only if no exception was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("tag 42"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
}

TEST(PhysicsWorld, StaleIdsReachNothing) {
    PhysicsWorld world;
    BodyId old = world.createBody(boxDesc({1, 2, 3}, {0.5f, 0.5f, 0.5f}, Motion::Dynamic, 5));
    world.removeBody(old);
    BodyId fresh = world.createBody(boxDesc({4, 5, 6}, {0.5f, 0.5f, 0.5f}, Motion::Dynamic, 6));
    // The test means something only if the new body took over the freed slot. The index is then
    // the same, and the id must differ in some other part for the world to tell them apart.
    ASSERT_EQ(fresh.index, old.index);
    EXPECT_FALSE(world.contains(old));
    // Neither call may throw or touch the body that now holds the slot; the checks below would
    // show it moved or removed.
    world.setTransform(old, {0, 0, 0}, {});
    world.removeBody(old);
    EXPECT_TRUE(world.contains(fresh));
    EXPECT_EQ(world.transform(fresh).position, (Vec3{4, 5, 6}));
    // A stale id reads as tag 0.
    EXPECT_EQ(world.tag(old), 0u);
    EXPECT_EQ(world.tag(fresh), 6u);
}

TEST(PhysicsWorld, StepRejectsBadTimeSteps) {
    PhysicsWorld world;
    EXPECT_THROW(world.step(-0.02f), std::invalid_argument);
    EXPECT_THROW(world.step(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    // Zero is a valid step; only negative and NaN steps are tested as errors.
    EXPECT_NO_THROW(world.step(0));
}

}  // namespace
}  // namespace tarmac::physics
