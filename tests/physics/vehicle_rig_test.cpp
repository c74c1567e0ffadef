/*
 * Drives a car on a plane through its public controls and checks what it does: settling, steering,
 * rolling, reversing, parking, and above all when it counts as drifting. The fixture owns the
 * world, the ground and one rig; a test spawns a car, sets an input and steps the world, then
 * reads the pose, speed or slip. An input stays in force until the next one is set. Positions and
 * headings are compared in a frame where +z is forward and +x is right.
 */
#include "physics/vehicle_rig.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "physics_fixtures.hpp"

namespace tarmac::physics {
namespace {

using fixtures::groundDesc;
using fixtures::kStep;
using fixtures::stepFor;

class VehicleRigTest : public ::testing::Test {
protected:
    // Puts a new car at the same spot and gives it a second to settle. The new rig is built before
    // the assignment destroys the old one, but no step runs while both exist. References to an
    // earlier rig are dead after another call.
    VehicleRig& spawn(HandlingPreset preset = HandlingPreset::Simulator, float headingDegrees = 0) {
        VehicleDesc d;
        d.position = {0, 1, 0};
        d.rotation = Quat::euler({0, headingDegrees, 0});
        d.preset = preset;
        d.tag = 9;
        rig = std::make_unique<VehicleRig>(world, d);
        stepFor(world, 1);
        return *rig;
    }
    Vec3 position() const { return rig->transform().position; }
    Vec3 forward() const { return rig->transform().rotation.rotate({0, 0, 1}); }
    Vec3 right() const { return rig->transform().rotation.rotate({1, 0, 0}); }
    /// Steps with the given input, counting the steps that raised the drift flag.
    int drive(const VehicleInput& input, float seconds) {
        rig->setInput(input);
        int drifting = 0;
        // The result can be no larger than the number of steps: 1.5 s gives at most 75.
        for (int i = 0; i < int(seconds / kStep); ++i) {
            world.step(kStep);
            drifting += rig->drifting() ? 1 : 0;
        }
        return drifting;
    }

    // The order matters: the ground is created in the world as the members are initialised, and
    // the rig, declared last, is destroyed before the world it was built on.
    PhysicsWorld world;
    BodyId ground = world.createBody(groundDesc());
    std::unique_ptr<VehicleRig> rig;
};

TEST_F(VehicleRigTest, SettlesOnItsWheels) {
    spawn();
    for (Wheel w : {FrontLeft, FrontRight, RearLeft, RearRight})
        EXPECT_TRUE(rig->wheelOnGround(w));
    EXPECT_LT(std::fabs(rig->speedKmh()), 0.5f);
    EXPECT_GT(position().y, 0.45f);
    // Wheels hang below their mounts, and the left ones are on the car's left.
    Vec3 left = rig->wheelTransform(RearLeft).position, rightRear = rig->wheelTransform(RearRight).position;
    // The car faces +z here, so its left side has the smaller x.
    EXPECT_LT(left.x, rightRear.x);
    // A wheel standing on the plane has its centre one radius up, 0.34 m.
    EXPECT_NEAR(rightRear.y, 0.34f, 0.02f);
}

TEST_F(VehicleRigTest, WheelsAreDrawnSteeringAndRolling) {
    spawn(HandlingPreset::Simulator, 30);
    Quat still = rig->wheelTransform(FrontLeft).rotation;
    // A car that has not moved has wheels that are neither steered nor rolled, so their axes match
    // the car's.
    EXPECT_GT(dot(still.rotate({0, 0, 1}), forward()), 0.9999f);
    EXPECT_GT(dot(still.rotate({0, 1, 0}), Vec3{0, 1, 0}), 0.9999f);

    drive({0, 0, 1, false}, 0.5f);
    // The dot product with the car's right is the sine of the steering angle; 0.4 asks for more
    // than about 23 degrees. The rear wheels must not steer at all.
    EXPECT_GT(dot(rig->wheelTransform(FrontRight).rotation.rotate({0, 0, 1}), right()), 0.4f);
    EXPECT_GT(dot(rig->wheelTransform(RearRight).rotation.rotate({0, 0, 1}), forward()), 0.9999f);

    // Rolling forward, the top of a wheel goes forward too, by the distance over the radius.
    drive({0, 0, 0, false}, 0.5f);
    Vec3 start = position();
    drive({0.2f, 0, 0, false}, 0.5f);
    // As the wheel rolls, its up axis tips forward, and the dot product is the sine of that angle.
    // The arcsine gives it back only up to a quarter turn, about 0.53 m of travel, so the throttle
    // and the time must stay small.
    float turned = std::asin(dot(rig->wheelTransform(RearLeft).rotation.rotate({0, 1, 0}), forward()));
    EXPECT_NEAR(turned, length(position() - start) / 0.34f, 0.05f);
    EXPECT_GT(turned, 0.1f);
}

TEST_F(VehicleRigTest, ThrottleDrivesAlongTheCarsForwardWithoutDrifting) {
    for (float heading : {0.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(::testing::Message() << "heading " << heading);
        spawn(HandlingPreset::Simulator, heading);
        Vec3 start = position();
        // Taken before driving, so a car that veers off is measured against its first heading.
        Vec3 ahead = forward();
        int drifting = drive({1, 0, 0, false}, 3);
        Vec3 moved = position() - start;
        EXPECT_GT(dot(moved, ahead), 15);
        EXPECT_LT(std::fabs(dot(moved, right())), 0.5f);
        EXPECT_GT(rig->speedKmh(), 40);
        Vec3 v = world.linearVelocity(rig->body());
        // The speed shown must match the horizontal velocity of the body; 3.6 turns m/s into km/h.
        EXPECT_NEAR(rig->speedKmh(), std::hypot(v.x, v.z) * 3.6f, 0.5f);
        // Full drive in a straight line is no sideways slip.
        EXPECT_EQ(drifting, 0);
    }
}

TEST_F(VehicleRigTest, ReverseThrottleBacksUp) {
    spawn();
    drive({-1, 0, 0, false}, 2);
    EXPECT_LT(position().z, -3);
    EXPECT_LT(rig->speedKmh(), -5);
}

TEST_F(VehicleRigTest, SteeringRightTurnsRight) {
    // Multiplying by the steer value folds both directions into one check: at -1, an x below -1
    // gives a product above 1.
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        spawn();
        drive({0.5f, 0, steer, false}, 2);
        // Heading right is a positive turn about y, towards +x.
        EXPECT_GT(position().x * steer, 1);
        EXPECT_GT(forward().x * steer, 0.3f);
    }
}

TEST_F(VehicleRigTest, IgnoresInputWhileItCannotBeControlled) {
    spawn();
    rig->setCanBeControlled(false);
    drive({1, 0, 1, false}, 2);
    // Subtracting the car's own height leaves only the horizontal offset from the origin.
    EXPECT_LT(length(position() - Vec3{0, position().y, 0}), 0.2f);

    // Let go at speed, it brakes to a stop and stays there.
    rig->setCanBeControlled(true);
    drive({1, 0, 0, false}, 3);
    ASSERT_GT(rig->speedKmh(), 40);
    rig->setCanBeControlled(false);
    // Full throttle is still passed in, so the car stops only if the lost control overrides it.
    // The stored input must nevertheless read back as 1.
    drive({1, 0, 0, false}, 4);
    EXPECT_LT(std::fabs(rig->speedKmh()), 0.5f);
    EXPECT_EQ(rig->input().throttle, 1);
}

// Nobody at the wheel: a car with no pedal pressed, or one its driver has left, stays where it stopped, on
// the flat and across or up a 10% slope.
TEST(ParkedCar, HoldsOnItsParkingBrake) {
    struct Case {
        const char* what;
        float slope;
        float headingDegrees;
        bool driverLeft;
    };
    const Case cases[] = {
        {"flat, no input", 0, 0, false},
        {"10% facing uphill, no input", 0.1f, 0, false},
        {"10% facing downhill, driver left", 0.1f, 180, true},
        {"10% across the slope, no input", 0.1f, 90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsWorld world;
        // The ground rises along +z by `slope` metres per metre.
        BodyDesc ground = groundDesc();
        // This normal describes the plane y = slope * z: at 0.1, ten metres along z are one metre
        // up.
        ground.shape = Plane{normalized({0, 1, -c.slope}), 0};
        world.createBody(ground);
        VehicleDesc d;
        d.position = {0, 1, 0};
        // The right-hand factor acts first: the car is turned on the level, then tilted with the
        // slope, so it lies flat on the ground at any heading. For 0.1 the tilt is about 5.7
        // degrees, negative to raise the +z end.
        d.rotation = Quat::axisAngle({1, 0, 0}, -std::atan(c.slope) * kRadToDeg) *
                     Quat::euler({0, c.headingDegrees, 0});
        VehicleRig rig(world, d);
        rig.setCanBeControlled(!c.driverLeft);
        stepFor(world, 2);
        // Taken after two seconds, so the drop onto the wheels does not count as creeping.
        Vec3 settled = rig.transform().position;
        stepFor(world, 10);
        EXPECT_LT(length(rig.transform().position - settled), 0.02f);
        EXPECT_LT(std::fabs(rig.speedKmh()), 0.1f);
    }
}

TEST_F(VehicleRigTest, DriftPresetSlidesInAHandbrakeTurnWhereSimulatorGrips) {
    auto handbrakeTurn = [&](HandlingPreset preset) {
        spawn(preset);
        rig->setInput({1, 0, 0, false});
        // The cap of 500 steps, 10 s, turns a car that never reaches 60 km/h into a failed check
        // instead of an endless loop.
        for (int i = 0; i < 500 && rig->speedKmh() < 60; ++i)
            world.step(kStep);
        EXPECT_GE(rig->speedKmh(), 60);
        return drive({0.5f, 0, 1, true}, 1.5f);
    };
    int drift = handbrakeTurn(HandlingPreset::Drift);
    int simulator = handbrakeTurn(HandlingPreset::Simulator);
    // Out of 75 steps, over 30 must drift, and the Simulator may reach less than a third of the
    // Drift count.
    EXPECT_GT(drift, 30);
    EXPECT_LT(simulator * 3, drift);
}

// The slip measure must tell a real slide from cornering: a car holding the road through a turn shows next to
// no slip at any speed, while a handbrake turn or the Drift preset pushed through a fast corner is far over
// the threshold for much of the run.
TEST_F(VehicleRigTest, DriftFlagSeparatesSlidesFromOrdinaryCornering) {
    struct Run {
        const char* what;
        HandlingPreset preset;
        float entryKmh;
        VehicleInput input;
        bool slides;
    };
    const Run runs[] = {
        {"Simulator, half lock at 40", HandlingPreset::Simulator, 40, {0.3f, 0, 0.5f, false}, false},
        {"Racing, half lock at 60", HandlingPreset::Racing, 60, {0.5f, 0, 0.5f, false}, false},
        {"SemiArcade, full lock and power at 60", HandlingPreset::SemiArcade, 60, {1, 0, 1, false}, false},
        {"Fun, full lock and power at 30", HandlingPreset::Fun, 30, {1, 0, 1, false}, false},
        {"Drift, full lock and power at 60", HandlingPreset::Drift, 60, {1, 0, 1, false}, false},
        {"Drift, straight on the handbrake", HandlingPreset::Drift, 40, {0, 0, 0, true}, false},
        {"Drift, handbrake turn at 60", HandlingPreset::Drift, 60, {0.5f, 0, 1, true}, true},
        {"Racing, handbrake turn at 60", HandlingPreset::Racing, 60, {0.5f, 0, 1, true}, true},
        {"Drift, a fast corner at 90", HandlingPreset::Drift, 90, {0.3f, 0, 0.3f, false}, true},
    };
    for (const Run& r : runs) {
        spawn(r.preset);
        rig->setInput({1, 0, 0, false});
        // Each run speeds up in a straight line first, for at most 20 s, so that the cornering
        // input starts at the entry speed.
        for (int i = 0; i < 1000 && rig->speedKmh() < r.entryKmh; ++i)
            world.step(kStep);
        ASSERT_GE(rig->speedKmh(), r.entryKmh) << r.what;
        rig->setInput(r.input);
        int drifting = 0;
        float most = 0;
        for (int i = 0; i < 150; ++i) {
            world.step(kStep);
            drifting += rig->drifting() ? 1 : 0;
            // The slip is empty while the wheel is off the ground, so such steps are left out. The
            // sign only tells the side, hence the absolute value.
            if (rig->rearRightSlip()) most = std::max(most, std::fabs(*rig->rearRightSlip()));
        }
        if (r.slides) {
            // More than 30 of the 150 steps, since a slide need not last for the whole run.
            EXPECT_GT(drifting, 30) << r.what;
        } else {
            EXPECT_EQ(drifting, 0) << r.what;
            EXPECT_LT(most, 0.1f) << r.what << ": well clear of the threshold";
        }
    }
}

// Exactly 0.25 on either side is not yet a drift. The value has an exact binary form, so the edge
// is tested without rounding.
TEST(DriftFlag, IsSlipStrictlyOverAQuarter) {
    struct Case {
        float slip;
        bool drifting;
    };
    for (Case c : {Case{0, false}, Case{0.25f, false}, Case{-0.25f, false}, Case{0.2501f, true},
                   Case{-0.26f, true}, Case{7, true}}) {
        EXPECT_EQ(isDriftSlip(c.slip), c.drifting) << c.slip;
    }
}

TEST_F(VehicleRigTest, SlipIsSidewaysOverGroundSpeedAtTheRearRightContact) {
    spawn(HandlingPreset::Drift);
    // Shoved to its right, the car slides until the tyres take the speed away.
    world.setLinearVelocity(rig->body(), right() * 6);
    // One step makes the rig measure the slip at the new velocity, before the tyres have slowed
    // the slide.
    world.step(kStep);
    ASSERT_TRUE(rig->rearRightSlip());
    EXPECT_GT(*rig->rearRightSlip(), 0.25f);
    EXPECT_TRUE(rig->drifting());
    stepFor(world, 2);
    EXPECT_LT(std::fabs(*rig->rearRightSlip()), 0.25f);
    EXPECT_FALSE(rig->drifting());
}

TEST_F(VehicleRigTest, AWheelOffTheGroundHasNoSlipAndNoDrift) {
    spawn(HandlingPreset::Drift);
    // The same sideways shove as on the ground, but 6 m up: one step is far too short to land, so
    // the missing slip comes from the lack of contact.
    world.setTransform(rig->body(), {0, 6, 0}, {});
    world.setLinearVelocity(rig->body(), right() * 6);
    world.step(kStep);
    EXPECT_FALSE(rig->wheelOnGround(RearRight));
    EXPECT_FALSE(rig->rearRightSlip());
    EXPECT_FALSE(rig->drifting());
}

// Each description spoils one field of the defaults: a wheel without radius, a front mount moved
// far back, since z points forward, and a negative mass.
TEST_F(VehicleRigTest, RejectsBadDescriptions) {
    VehicleDesc radius;
    radius.wheelRadius = 0;
    VehicleDesc backwards;
    backwards.wheelMounts[FrontLeft].z = -2;
    VehicleDesc mass;
    mass.mass = -5;
    for (const VehicleDesc& d : {radius, backwards, mass})
        EXPECT_THROW(VehicleRig(world, d), std::invalid_argument);
}

}  // namespace
}  // namespace tarmac::physics
