// The physics as the game runs it: scene parts become bodies, the driven car takes the driving input, and
// contacts reach the behaviours of both objects.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "bridge_fixture.hpp"
#include "host/physics_parts.hpp"
#include "host/render.hpp"

namespace tarmac::physics::test {
namespace {

using ::testing::ElementsAre;

// The values are throttle, brake, steering (positive is right) and handbrake.
constexpr DrivingInput kFullThrottle{1, 0, 0, false};

/// Drives with the input until the car's z passes `z`, at most `limit` frames; the frames used.
int driveUntilZ(PhysicsGame& game, const DrivingInput& input, float z, int limit = 2000) {
    int n = 0;
    // Giving up at the limit is no failure here, so a caller has to assert the position itself.
    // drive() releases the input after each frame, but the next pass sets it again before its
    // frame runs, so the car feels it as held.
    while (n < limit && game.object("Car").position().z < z) {
        game.drive(input, 1);
        ++n;
    }
    return n;
}

TEST_F(BridgeTest, CarOnAFlatPlaneAcceleratesAndStops) {
    game->load("flat");
    // Fifty frames are one second at the fixed step of 0.02 s, time for the car to drop onto its
    // suspension before its resting place is taken.
    game->frames(50);
    Vec3 rest = game->object("Car").position();
    EXPECT_NEAR(rest.y, 0.8f, 0.3f) << "settles on its wheels";
    EXPECT_LT(std::fabs(game->rig().speedKmh()), 0.5f);

    game->drive(kFullThrottle, 150);
    Vec3 moving = game->object("Car").position();
    EXPECT_GT(game->rig().speedKmh(), 30);
    EXPECT_GT(moving.z - rest.z, 15) << "drives along its forward, +z";
    EXPECT_NEAR(moving.x, rest.x, 0.05f);

    game->drive({0, 1, 0, false}, 150);
    // The speed is signed, so the absolute value is needed: a car rolling backwards would pass a
    // plain "less than".
    EXPECT_LT(std::fabs(game->rig().speedKmh()), 0.5f);
    Vec3 stopped = game->object("Car").position();
    game->frames(50);
    EXPECT_NEAR(game->object("Car").position().z, stopped.z, 0.02f) << "and stays put";
}

// Half throttle and full right lock for three seconds. The upper bound on the heading matters
// because angles wrap: a slight turn to the left would read as about 355 and pass the lower bound
// alone.
TEST_F(BridgeTest, SteeringTurnsIt) {
    game->load("flat");
    game->frames(50);
    game->drive({0.5f, 0, 1, false}, 150);
    // A right turn: the heading grows and the car ends up to the right of where it started.
    float heading = game->object("Car").eulerAngles().y;
    EXPECT_GT(heading, 45);
    EXPECT_LT(heading, 350);
    EXPECT_GT(game->object("Car").position().x, 2);
}

TEST_F(BridgeTest, OnlyTheLiveControllableDrivenCarTakesTheInput) {
    struct Case {
        const char* what;
        bool driven;
        bool canBeControlled;
        bool moves;
    };
    for (Case c : {Case{"driven", true, true, true}, Case{"not driven", false, true, false},
                   Case{"cannot be controlled", true, false, false}}) {
        // Each case gets a new game, so neither speed nor flags carry over from the one before.
        game = std::make_unique<PhysicsGame>(registry);
        game->load("flat");
        game->rig().driven = c.driven;
        game->rig().canBeControlled = c.canBeControlled;
        game->frames(20);
        game->drive(kFullThrottle, 100);
        // Comparing two booleans lets one line check both outcomes: with `moves` false, a car
        // above 10 km/h fails.
        EXPECT_EQ(game->rig().speedKmh() > 10, c.moves) << c.what;
        EXPECT_LT(std::fabs(game->rig("Parked").speedKmh()), 0.5f) << c.what << ": the parked car";
    }
}

// Swaps the roles of the two cars: the usual one loses its `driven` flag, and the parked one is
// driven purely because the callback names it.
TEST_F(BridgeTest, TheSelectedRigIsDrivenToo) {
    game->load("flat");
    game->rig().driven = false;
    // The callback keeps this pointer, which holds as long as the scene is not loaded again.
    CarRig* parked = &game->rig("Parked");
    game->bridge->setSelectedRig([parked] { return parked; });
    game->frames(20);
    game->drive(kFullThrottle, 100);
    EXPECT_GT(game->rig("Parked").speedKmh(), 10);
    EXPECT_LT(std::fabs(game->rig().speedKmh()), 0.5f);
}

TEST_F(BridgeTest, DriftPresetHandbrakeTurnSetsDriftNowAndDrivingStraightClearsIt) {
    game->load("flat", HandlingPreset::Drift);
    game->frames(50);
    // Gives the car up to 20 seconds to reach 60 km/h. The ASSERT after the loop tells a car that
    // ran out of time from one that got there.
    for (int i = 0; i < 1000 && game->rig().speedKmh() < 60; ++i)
        game->drive(kFullThrottle, 1);
    ASSERT_GE(game->rig().speedKmh(), 60);
    EXPECT_FALSE(game->driftNow);

    bool sawDrift = false;
    for (int i = 0; i < 50; ++i) {
        game->drive({0.5f, 0, 1, true}, 1);
        // Latched, because a drift may begin and end within these fifty frames and the last value
        // alone would miss it.
        sawDrift = sawDrift || game->driftNow;
        // The part shows what the sink was told.
        EXPECT_EQ(game->rig().drifting(), game->driftNow);
    }
    EXPECT_TRUE(sawDrift);

    // Two seconds of braking end the slide, then two of gentle throttle straight ahead show that
    // ordinary driving does not raise the flag again.
    game->drive({0, 1, 0, false}, 100);
    game->drive({0.5f, 0, 0, false}, 100);
    EXPECT_FALSE(game->driftNow);
    EXPECT_FALSE(game->rig().drifting());
}

TEST_F(BridgeTest, EveryStepOfALiveDrivenCarIsADriftUpdate) {
    game->load("flat");
    game->frames(30);
    // The scene holds two cars, so 60 writes here would mean the parked one reports as well.
    EXPECT_EQ(game->driftWrites, 30) << "one per step, and none for the parked car";
    game->object("Car").setActive(false);
    game->frames(30);
    EXPECT_EQ(game->driftWrites, 30) << "an inactive car updates nothing";
}

TEST_F(BridgeTest, ACarDrivenThroughATriggerBoxFiresEnterThenExitOnBothSides) {
    game->load("gate");
    game->frames(50);
    // Drops whatever was logged while the car settled, so the list below starts with the drive.
    game->fresh();
    driveUntilZ(*game, kFullThrottle, 45);
    ASSERT_GE(game->object("Car").position().z, 45);
    // ElementsAre checks order and count too: a repeated enter while the car is inside the box, or
    // an exit before its enter, fails.
    EXPECT_THAT(game->fresh(),
                ElementsAre("Gate.enter Car", "Car.enter Gate", "Gate.exit Car", "Car.exit Gate"));
}

TEST_F(BridgeTest, ACrashIntoAStaticBoxFiresOneCollision) {
    game->load("crash");
    game->frames(50);
    game->fresh();
    // Six seconds of throttle, enough to arrive and then keep pushing. The limit below is the
    // wall's face at 24.5, less 2.1 from the car's centre to its nose, plus 0.2 of slack: 22.6.
    game->drive(kFullThrottle, 300);
    // It pushes against the wall and never passes it.
    EXPECT_LT(game->object("Car").position().z, 24.5f - 2.1f + 0.2f);
    // Contact lasts for many steps, yet each side hears of it once.
    EXPECT_THAT(game->fresh(), ElementsAre("Car.hit Wall", "Wall.hit Car"));
}

TEST_F(BridgeTest, TelemetryFollowsTheCarAndCountsEachHardHitOnce) {
    game->load("crash");
    game->frames(50);
    // The pointer is fetched once and read after each later drive, so the bridge has to update
    // this record in place and not replace it.
    const VehicleTelemetry* t = game->bridge->telemetry(game->rig());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->impactCount, 0u) << "settling on the wheels is no collision";
    for (const WheelTelemetry& w : t->wheels) {
        EXPECT_TRUE(w.onGround);
        EXPECT_NEAR(w.contact.y, 0, 0.05f);
    }

    game->drive({1, 0, 0, false}, 60);
    // Telemetry speed is in metres per second: 10 there is 36 km/h on the rig.
    EXPECT_NEAR(t->speed * 3.6f, game->rig().speedKmh(), 0.01f);
    EXPECT_EQ(t->throttle, 1);
    EXPECT_EQ(t->gear, 1);
    // Exact equality is meant: the record carries the vehicle's own slip value, not a second
    // calculation of it.
    EXPECT_EQ(t->wheels[RearRight].slip, *game->bridge->vehicleOf(game->rig())->rearRightSlip());

    // Into the wall at speed, then held against it: one hard hit, at the wall's face.
    game->drive(kFullThrottle, 240);
    // The car bounces and presses on the wall for the rest of the drive, and none of that may
    // count as another hard hit.
    EXPECT_EQ(t->impactCount, 1u);
    EXPECT_GT(t->impactImpulse, 2000);
    EXPECT_NEAR(t->impactPoint.z, 24.5f, 0.3f);
}

// A body whose state is not a number, from the simulation or from the rules, is put back at its last finite
// pose with one host error, and nothing downstream ever sees the bad value.
TEST_F(BridgeTest, ANonFiniteStateGoesBackToTheLastFinitePoseWithOneError) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Finite, so the world takes it, but the next step overflows it into infinities.
    const float huge = std::numeric_limits<float>::max();
    struct Case {
        const char* what;
        // Spoils the state from one of two sides: through the physics world, or through the
        // object's transform as the rules would.
        std::function<void(PhysicsGame&)> spoil;
        /// A body gone bad is put back at rest; a bad placement is refused and the car drives on.
        bool stops;
    };
    const Case cases[] = {
        {"the car flung at the largest float",
         [&](PhysicsGame& g) {
             g.bridge->world().setLinearVelocity(g.bridge->vehicleOf(g.rig())->body(), {huge, 0, huge});
         },
         true},
        {"the car placed by the rules",
         [&](PhysicsGame& g) {
             g.object("Car").setPosition({0, nan, 1});
         },
         false},
    };
    auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->load("flat");
        game->drive(kFullThrottle, 60);
        Vec3 before = game->object("Car").position();
        // One game serves both cases, so errors are compared with this count and not with zero.
        std::size_t errors = game->engine->hostErrors().size();
        c.spoil(*game);
        game->drive(kFullThrottle, 1);
        Vec3 after = game->object("Car").position();
        ASSERT_TRUE(finite(after));
        // A step at 100 km/h covers about 0.56 units, so a limit of 1 allows one step of driving
        // but no real jump.
        EXPECT_LT(length(after - before), 1.0f);
        ASSERT_EQ(game->engine->hostErrors().size(), errors + 1);
        EXPECT_THAT(game->engine->hostErrors().back(), ::testing::HasSubstr("object 'Car'"));
        EXPECT_THAT(game->engine->hostErrors().back(), ::testing::HasSubstr("last finite pose"));

        // A bad value left anywhere in the vehicle would surface again in these two seconds, as a
        // further error or in the telemetry and wheel checks below.
        game->frames(100);
        EXPECT_EQ(game->engine->hostErrors().size(), errors + 1) << "one error, not one per frame";
        const VehicleTelemetry& t = *game->bridge->telemetry(game->rig());
        EXPECT_TRUE(std::isfinite(t.speed) && std::isfinite(t.rpm));
        for (const WheelTelemetry& w : t.wheels)
            EXPECT_TRUE(finite(w.contact) && std::isfinite(w.slip));
        EXPECT_TRUE(finite(game->object("Car").position()));
        EXPECT_TRUE(finite(game->bridge->vehicleOf(game->rig())->wheelTransform(RearLeft).position));
        // After the refused placement the car still has its speed and is merely coasting, so rest
        // is asked of the flung car alone.
        if (c.stops) {
            EXPECT_LT(std::fabs(game->rig().speedKmh()), 1.0f) << "and it comes to rest";
        }
    }
}

// The map's edges: a car driven off the end of the road, or across the field and over its side, is put back
// on the road where it last drove, facing along it, and is at rest within a second.
TEST_F(BridgeTest, ACarThatLeavesTheMapIsPutBackOnTheRoadAtRest) {
    struct Case {
        const char* what;
        DrivingInput input;
    };
    const Case cases[] = {
        {"off the end of the road", kFullThrottle},
        {"across the field and over its side", {1, 0, 0.4f, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->load("bounds");
        game->frames(20);
        // Two seconds on the road first, so there is a safe place on record to go back to.
        game->drive(kFullThrottle, 100);
        // Until the car jumps back: it never goes far past the map's sides or floor.
        Vec3 last = game->object("Car").position();
        int frames = 0;
        for (; frames < 1500; ++frames) {
            game->drive(c.input, 1);
            Vec3 now = game->object("Car").position();
            ASSERT_GT(now.y, -11.0f);
            ASSERT_LT(std::fabs(now.x), 31.0f);
            // Moving 3 units in one step would take 150 m/s, or 540 km/h, so a step this long can
            // only be the car being put back.
            if (length(now - last) > 3) break;
            last = now;
        }
        ASSERT_LT(frames, 1500) << "never put back";
        game->frames(50);
        SceneObject& car = game->object("Car");
        Vec3 at = car.position();
        EXPECT_LT(std::fabs(at.x), 5.0f) << "on the road";
        EXPECT_NEAR(at.y, 0.9f, 0.2f);
        // Takes the absolute value because either direction counts as along the road; 0.99 allows
        // about 8 degrees off.
        EXPECT_GT(std::fabs(car.rotation().rotate({0, 0, 1}).z), 0.99f) << "facing along the road";
        EXPECT_LT(std::fabs(game->rig().speedKmh()), 0.5f) << "at rest within a second";
        EXPECT_TRUE(game->engine->hostErrors().empty());
    }
}

// A car on its roof cannot right itself: once it has lain still for two seconds it is put back on its wheels
// at its last safe place, and not before.
TEST_F(BridgeTest, ACarStuckOnItsRoofIsPutBackOnItsWheels) {
    game->load("bounds");
    game->frames(20);
    game->drive(kFullThrottle, 100);
    Vec3 onRoad = game->object("Car").position();
    BodyId body = game->bridge->vehicleOf(game->rig())->body();
    // Half a turn about z puts the roof down and leaves the nose pointing forward. The extra unit
    // of height keeps the body clear of the ground as it turns.
    game->bridge->world().setTransform(body, onRoad + Vec3{0, 1, 0}, Quat::axisAngle({0, 0, 1}, 180));
    // Clears the speed left from the drive, so the car lies still soon and the wait can begin.
    game->bridge->world().setLinearVelocity(body, {});
    // Ninety frames are 1.8 seconds, just short of the two the car must lie still. The sixty after
    // them bring the total to 3 seconds, past the limit even with some time lost to settling.
    game->frames(90);
    EXPECT_LT(game->object("Car").rotation().rotate({0, 1, 0}).y, -0.9f) << "still on its roof";
    game->frames(60);
    SceneObject& car = game->object("Car");
    EXPECT_GT(car.rotation().rotate({0, 1, 0}).y, 0.99f);
    EXPECT_LT(std::fabs(car.position().x), 5.0f);
    EXPECT_LT(std::fabs(game->rig().speedKmh()), 0.5f);
}

TEST_F(BridgeTest, RayCastHitsTheFirstSolidOnTheMaskedLayers) {
    game->load("walls");
    struct Case {
        const char* what;
        std::uint32_t mask;
        float z;
        const char* object;
    };
    // Both rays start at z -5 and run along +z. The glass at 4.95 stands in front of the wall at
    // 9.5, so clearing bit 3 of the mask is what lets the ray through to the wall.
    for (Case c : {Case{"everything", kAllLayers, 4.95f, "Glass"},
                   Case{"the glass's layer left out", ~(1u << 3), 9.5f, "Wall"}}) {
        auto hit = game->engine->raycast({0, 1, -5}, {0, 0, 1}, 50, c.mask);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_NEAR(hit->point.z, c.z, 1e-3f) << c.what;
        EXPECT_NEAR(hit->point.y, 1, 1e-3f) << c.what;
        EXPECT_NEAR(hit->normal.z, -1, 1e-3f) << c.what;
        ASSERT_TRUE(hit->object) << c.what;
        EXPECT_EQ(hit->object->name(), c.object) << c.what;
    }
    // Nine units from z -5 end at z 4, short of the wall.
    EXPECT_FALSE(game->engine->raycast({0, 1, -5}, {0, 0, 1}, 9, ~(1u << 3))) << "too short";
    EXPECT_FALSE(game->engine->raycast({0, 1, -5}, {0, 0, 1}, 50, 1u << 5)) << "nothing on that layer";
}

TEST_F(BridgeTest, CharacterMoverStopsAtAWall) {
    game->load("walls");
    game->frames(20);
    // Qualified in full because tarmac::physics has a CharacterMover of its own, and here the
    // host's part is wanted.
    auto& mover = *game->object("Walker").get<::tarmac::CharacterMover>();
    // Walking pace, 5 m/s, into the post at z 6 (its near face at 5.9).
    for (int i = 0; i < 100; ++i) {
        mover.move({0, 0, 0.1f});
        game->frames(1);
    }
    Vec3 p = game->object("Walker").position();
    // The walker's radius of 0.35 holds its centre at 5.55. The window from 5.50 to 5.56 allows a
    // small gap but almost no sinking into the post.
    EXPECT_GT(p.z, 5.9f - 0.35f - 0.05f);
    EXPECT_LT(p.z, 5.9f - 0.35f + 0.01f);
    EXPECT_NEAR(p.x, -10, 1e-3f);
    EXPECT_TRUE(mover.grounded());
}

TEST_F(BridgeTest, SameInputsGiveTheSamePositionsBitForBit) {
    auto run = [this] {
        // A new game for each run, so that nothing but the inputs can make the two runs alike.
        PhysicsGame one(registry);
        one.load("crash", HandlingPreset::Drift);
        one.frames(20);
        one.drive({1, 0, 0.4f, false}, 80);
        one.drive({0.6f, 0, -1, true}, 60);
        one.drive({1, 0, 0, false}, 120);
        std::vector<float> out;
        for (const char* path : {"Car"}) {
            Vec3 p = one.object(path).position();
            Vec3 r = one.object(path).eulerAngles();
            out.insert(out.end(), {p.x, p.y, p.z, r.x, r.y, r.z, one.rig(path).speedKmh()});
        }
        return out;
    };
    std::vector<float> first = run(), second = run();
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes, so even a difference in the last bit of one float fails, where a tolerance
    // would hide a drift that grows over a longer run.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // Element 2 is z. Without this check two cars that never moved would match as well.
    EXPECT_GT(first[2], 5) << "the car went somewhere";
}

TEST_F(BridgeTest, KinematicBodiesFollowTheirObjectAndDynamicOnesWriteBack) {
    game->load("bodies");
    game->frames(1);
    game->fresh();
    // The van is moved by its transform, as traffic is, into the zone.
    SceneObject& van = game->object("Van");
    for (int i = 0; i < 40; ++i) {
        // Forty frames at 0.5 units take the van 20 units along -z. It ends inside the zone, so an
        // enter is expected and no exit.
        van.setPosition(van.position() - Vec3{0, 0, 0.5f});
        game->frames(1);
    }
    EXPECT_THAT(game->fresh(), ElementsAre("Zone.enter Van", "Van.enter Zone"));
    // The crate falls under gravity onto the ground, and its object follows.
    game->frames(60);
    Vec3 crate = game->object("Crate").position();
    EXPECT_NEAR(crate.y, 0.5f, 0.02f);
    EXPECT_NEAR(crate.x, 10, 1e-3f);
}

TEST_F(BridgeTest, AnObjectThatStopsBeingLiveInATriggerGivesNoMoreEvents) {
    game->load("bodies");
    SceneObject& van = game->object("Van");
    van.setPosition({0, 1, 0});
    game->frames(2);
    EXPECT_THAT(game->fresh(), ElementsAre("Zone.enter Van", "Van.enter Zone"));

    van.setActive(false);
    // Moved out while inactive: the missing exit then covers both going inactive and leaving the
    // zone.
    van.setPosition({0, 1, 30});
    game->frames(3);
    EXPECT_THAT(game->fresh(), ElementsAre()) << "no exit for an object that is not live";

    // Placed first and activated after, so the van comes to life already inside the zone and must
    // still be reported as entering.
    van.setPosition({0, 1, 0});
    van.setActive(true);
    game->frames(2);
    EXPECT_THAT(game->fresh(), ElementsAre("Zone.enter Van", "Van.enter Zone"))
        << "live again, it enters again";
}

TEST_F(BridgeTest, DestroyedObjectsLoseTheirBodies) {
    game->load("bodies");
    game->frames(1);
    std::size_t before = game->bridge->bodyCount();
    SceneObject& van = game->object("Van");
    // Placed in the zone and destroyed before a step can run, so the empty log below also shows
    // that no enter is sent for a dying object.
    van.setPosition({0, 1, 0});
    game->engine->destroy(van, 0);
    game->frames(3);
    EXPECT_EQ(game->bridge->bodyCount(), before - 1);
    EXPECT_THAT(game->fresh(), ElementsAre());
    EXPECT_FALSE(game->engine->raycast({0, 1, 30}, {0, 0, -1}, 8, kAllLayers))
        << "nothing left where it stood";
}

TEST_F(BridgeTest, ASceneLoadStartsAFreshWorld) {
    game->load("bodies");
    game->frames(10);
    EXPECT_EQ(game->bridge->bodyCount(), 4u);
    game->load("walls");
    // Five and not nine: the bodies of the previous scene are gone, not added to.
    EXPECT_EQ(game->bridge->bodyCount(), 5u);
    game->load("empty");
    EXPECT_EQ(game->bridge->bodyCount(), 0u);
    EXPECT_FALSE(game->engine->raycast({0, 1, -5}, {0, 0, 1}, 50, kAllLayers));
}

TEST_F(BridgeTest, AMeshColliderTakesItsRenderersPrimitive) {
    game->load("empty");
    World& world = game->engine->world();
    auto ramp = world.create("Ramp");
    // The box is centred on its object, so with a size of 2 in y its top lies at y 1, where the
    // downward ray is expected to land.
    ramp->setPosition({0, 0, 10});
    world.addPart<Renderer>(*ramp).shape = MeshShape::Box;
    auto& collider = world.addPart<Collider>(*ramp);
    collider.shape = ColliderShape::Mesh;
    collider.size = {4, 2, 4};
    SceneObject& placed = world.attach(std::move(ramp), nullptr);
    // The object is made by hand and not by a scene load, so the bridge is told of it here. The
    // parts must be on it by then, as the body is built from them.
    game->bridge->objectInstantiated(placed);
    auto hit = game->engine->raycast({0, 5, 10}, {0, -1, 0}, 10, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1, 1e-3f);
    EXPECT_EQ(hit->object, &placed);
}

TEST_F(BridgeTest, BadColliderDataIsOneHostErrorEachAndTheRestBuilds) {
    game->load("bad");
    const auto& errors = game->engine->hostErrors();
    // The entries are indexed below, so the count has to stop the test when it is wrong.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("object 'Floor', collider"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("object 'Lump', collider: a mesh collider needs a renderer"), std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find("object 'Flat', collider"), std::string::npos) << errors[2];
    EXPECT_EQ(game->bridge->bodyCount(), 1u);
    // The world must still step with three of its colliders refused.
    game->frames(5);
}

TEST_F(BridgeTest, AnOpponentDrivesItsRouteAndStopsAtTheEnd) {
    game->load("race");
    // The one error belongs to 'Lost', whose route object does not exist; it must not keep 'Rival'
    // from driving.
    ASSERT_EQ(game->engine->hostErrors().size(), 1u);
    EXPECT_NE(game->engine->hostErrors()[0].find("object 'Lost', carRig: no route object 'Nowhere'"),
              std::string::npos)
        << game->engine->hostErrors()[0];
    bool passedP2 = false;
    for (int i = 0; i < 1500; ++i) {
        game->frames(1);
        Vec3 p = game->object("Rival").position();
        // Borrowing the car's own y makes this a distance on the ground. The result is latched,
        // since the car is near this waypoint for part of the run and then drives on.
        passedP2 = passedP2 || length(p - Vec3{40, p.y, 40}) < 6;
        EXPECT_LT(game->rig("Rival").speedKmh(), 48) << "near its cruising speed at most";
    }
    EXPECT_TRUE(passedP2);
    Vec3 end = game->object("Rival").position();
    EXPECT_LT(length(end - Vec3{40, end.y, 80}), 10) << "stopped at the last waypoint";
    EXPECT_LT(std::fabs(game->rig("Rival").speedKmh()), 0.5f);
    game->drive(kFullThrottle, 50);
    EXPECT_LT(std::fabs(game->rig("Rival").speedKmh()), 0.5f) << "the player's input is not for it";
}

TEST_F(BridgeTest, ACarThatTheRulesMoveIsPutThereAtRest) {
    game->load("flat");
    game->frames(20);
    game->drive(kFullThrottle, 100);
    // The car has to be moving when it is placed, or coming to rest would prove nothing.
    ASSERT_GT(game->rig().speedKmh(), 20);
    // As spawn placement does: a new place and heading.
    game->object("Car").setPosition({50, 1, -20});
    // Position and heading are two separate writes with no frame between them, so the next step
    // meets the finished placement.
    game->object("Car").setEulerAngles({0, 90, 0});
    game->frames(50);
    Vec3 p = game->object("Car").position();
    EXPECT_NEAR(p.x, 50, 0.05f);
    EXPECT_NEAR(p.z, -20, 0.05f);
    EXPECT_NEAR(game->object("Car").eulerAngles().y, 90, 0.5f);
    EXPECT_LT(std::fabs(game->rig().speedKmh()), 0.5f);
}

TEST_F(BridgeTest, TuningOperationsActOnTheSelectedRig) {
    game->load("flat", HandlingPreset::Simulator);
    // Without a selected rig there is nothing to tune, and the call says so by returning false.
    EXPECT_FALSE(game->bridge->tunePreset(::tarmac::HandlingPreset::Fun)) << "no rig selected";
    CarRig* car = &game->rig();
    game->bridge->setSelectedRig([car] { return car; });
    // Held as references across the tuning below, so changes of tuning must reach the existing
    // vehicle and not build a new one.
    const VehicleRig& rig = *game->bridge->vehicleOf(*car);
    const VehicleRig& parked = *game->bridge->vehicleOf(game->rig("Parked"));
    auto sameRow = [](const HandlingTuning& a, const HandlingTuning& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    };

    ASSERT_TRUE(game->bridge->tunePreset(::tarmac::HandlingPreset::Fun));
    // Each change is given a frame before it is read back, here and in the steps that follow.
    game->frames(1);
    EXPECT_TRUE(sameRow(rig.tuning(), handlingTuning(HandlingPreset::Fun))) << "kept over the global preset";
    EXPECT_TRUE(sameRow(parked.tuning(), handlingTuning(HandlingPreset::Simulator)));

    HandlingTuning custom = handlingTuning(HandlingPreset::Custom);
    custom.peakTorque = 400;
    ASSERT_TRUE(game->bridge->tuneCustom(custom));
    game->frames(1);
    EXPECT_EQ(rig.tuning().peakTorque, 400);

    // The global preset moves on while the car has its own tuning. Resetting must then give Drift,
    // the preset of now, and not the Simulator it was loaded with.
    game->engine->setHandlingPreset(::tarmac::HandlingPreset::Drift);
    ASSERT_TRUE(game->bridge->resetTuning());
    game->frames(1);
    EXPECT_TRUE(sameRow(rig.tuning(), handlingTuning(HandlingPreset::Drift)));
    EXPECT_TRUE(sameRow(parked.tuning(), handlingTuning(HandlingPreset::Drift))) << "untuned rigs follow it";
}

}  // namespace
}  // namespace tarmac::physics::test
