// Each handling preset on a flat plane, stepped in simulated time: how fast it pulls away, how fast it goes,
// how far it coasts and how short it stops.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "physics/vehicle_rig.hpp"
#include "physics_fixtures.hpp"

namespace tarmac::physics {
namespace {

using fixtures::groundDesc;
using fixtures::kStep;

struct Range {
    float low, high;
};

struct Row {
    HandlingPreset preset;
    const char* name;
    /// Seconds from rest to 100 km/h at full throttle.
    Range toHundred;
    /// km/h, flat out.
    Range topSpeed;
    /// Seconds from 100 km/h with no input until below 30 km/h.
    Range coast;
    /// Metres from 100 km/h at full brake to a stop.
    Range brake;
};

// clang-format off
constexpr Row kRows[] = {
    //                                         0-100 s      top km/h      coast s       brake m
    {HandlingPreset::Simulator,  "Simulator",  {8, 11},     {170, 200},   {12, 25},     {38, 50}},
    {HandlingPreset::Racing,     "Racing",     {5, 7},      {220, 260},   {15, 30},     {32, 42}},
    {HandlingPreset::SemiArcade, "SemiArcade", {5, 7},      {200, 230},   {10, 20},     {30, 40}},
    {HandlingPreset::Drift,      "Drift",      {5.5f, 8},   {180, 210},   {10, 20},     {35, 45}},
    {HandlingPreset::Fun,        "Fun",        {3.5f, 5},   {240, 280},   {10, 20},     {28, 38}},
};
// clang-format on

/// One car alone on an endless plane.
class Track {
public:
    explicit Track(HandlingPreset preset) {
        world.createBody(groundDesc());
        VehicleDesc d;
        d.position = {0, 1, 0};
        d.preset = preset;
        car = std::make_unique<VehicleRig>(world, d);
        run(
            {}, [](const VehicleRig&) { return false; }, 1);
    }

    /// Steps with the input until `done` holds or `limit` seconds have gone; the seconds taken.
    template <class Done>
    float run(const VehicleInput& input, Done done, float limit) {
        car->setInput(input);
        float t = 0;
        while (t < limit && !done(*car)) {
            world.step(kStep);
            t += kStep;
        }
        return t;
    }
    float distanceFrom(Vec3 start) const { return length(car->transform().position - start); }

    PhysicsWorld world;
    std::unique_ptr<VehicleRig> car;
};

constexpr VehicleInput kFlatOut{1, 0, 0, false};

auto above(float kmh) {
    return [kmh](const VehicleRig& car) { return car.speedKmh() >= kmh; };
}
auto below(float kmh) {
    return [kmh](const VehicleRig& car) { return car.speedKmh() < kmh; };
}

void expectIn(Range range, float value, const char* what) {
    EXPECT_GE(value, range.low) << what;
    EXPECT_LE(value, range.high) << what;
}

TEST(HandlingPresets, EachHoldsItsRowOfTheTable) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        {
            Track track(row.preset);
            expectIn(row.toHundred, track.run(kFlatOut, above(100), 30), "0-100 km/h, s");
            // Flat out until a further ten seconds add less than 1 km/h.
            float before = 0;
            for (int i = 0; i < 30 && track.car->speedKmh() - before >= 1; ++i) {
                before = track.car->speedKmh();
                track.run(kFlatOut, above(1000), 10);
            }
            expectIn(row.topSpeed, track.car->speedKmh(), "top speed, km/h");
        }
        {
            Track track(row.preset);
            track.run(kFlatOut, above(100), 30);
            expectIn(row.coast, track.run({}, below(30), 60), "coast 100 to 30 km/h, s");
        }
        {
            Track track(row.preset);
            track.run(kFlatOut, above(100), 30);
            Vec3 start = track.car->transform().position;
            track.run({0, 1, 0, false}, below(0.5f), 20);
            expectIn(row.brake, track.distanceFrom(start), "full brake from 100 km/h, m");
        }
    }
}

// The gearbox climbs one gear at a time under power with the revs kept under the redline, comes back down as
// the car coasts, and shows reverse while backing up and neutral once the driver has left.
TEST(HandlingPresets, TheGearboxShiftsUpUnderPowerAndDownWhileCoasting) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        Track track(row.preset);
        const VehicleTelemetry& t = track.car->telemetry();
        const int gears = handlingTuning(row.preset).gears;
        int gear = t.gear;
        EXPECT_EQ(gear, 1);
        auto watch = [&](int direction) {
            return [&, direction](const VehicleRig&) {
                EXPECT_TRUE(t.gear == gear || t.gear == gear + direction) << gear << " to " << t.gear;
                EXPECT_GE(t.rpm, t.idleRpm);
                EXPECT_LE(t.rpm, t.redlineRpm);
                gear = t.gear;
                return false;
            };
        };
        track.run(kFlatOut, watch(1), 40);
        EXPECT_EQ(gear, gears);
        track.run({}, watch(-1), 60);
        EXPECT_LE(gear, 2);

        track.run({-1, 0, 0, false}, below(-10), 10);
        EXPECT_EQ(t.gear, -1);
        EXPECT_LT(t.speed, 0);
        track.car->setCanBeControlled(false);
        track.run({}, above(1000), 1);
        EXPECT_EQ(t.gear, 0);
        EXPECT_EQ(t.rpm, t.idleRpm);
    }
}

}  // namespace
}  // namespace tarmac::physics
