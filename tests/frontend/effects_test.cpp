// Skid marks and tyre smoke: laid only by sliding wheels on the ground, bounded, fading, and free of heap
// use once their rings are full.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/effects/slide_effects.hpp"
#include "tests/support/heap_counter.hpp"

namespace tarmac::frontend {
namespace {

constexpr float kFrame = 1.0f / 60;

/// A car whose rear wheels slide (or grip) at `x`, running along z.
CarReadout carAt(float z, float slip, float x = 0) {
    CarReadout car;
    car.present = true;
    // At 15 m/s a 1/60 s frame covers 0.25 m, the step used where the tests advance z by i * 0.25.
    car.speed = 15;
    for (std::size_t w = 0; w < 4; ++w) {
        // Wheels 0 and 1 are the front pair, 2 and 3 the rear; odd ones sit on the +x side. Only
        // the rear pair is given the slip.
        car.wheels[w].contact = {x + (w % 2 ? 0.8f : -0.8f), 0, z + (w < 2 ? 1.3f : -1.3f)};
        car.wheels[w].onGround = true;
        car.wheels[w].slip = w >= 2 ? slip : 0;
    }
    return car;
}

// Reads the last item drawn, and gives 0 when nothing is drawn, so a trail that has gone counts as
// fully transparent.
float alphaOf(const SkidMarks& marks) {
    std::vector<DrawItem> items;
    marks.draw(items);
    return items.empty() ? 0 : items.back().color.a;
}

TEST(SkidMarks, OnlySlidingWheelsOnTheGroundLayMarksAlongTheirPath) {
    SkidMarks marks;
    struct Case {
        const char* what;
        float slip;
        bool onGround;
        bool lays;
    } cases[] = {
        {"gripping", 0.1f, true, false},
        {"just under the drift threshold", kSlideSlip - 0.01f, true, false},
        {"sliding to the right", 0.5f, true, true},
        {"sliding to the left", -0.5f, true, true},
        {"sliding in the air", 0.5f, false, false},
    };
    for (const Case& c : cases) {
        // One SkidMarks serves all the cases, so marks left from the case before would spoil the
        // count.
        marks.clear();
        for (int i = 0; i < 60; ++i) {
            CarReadout car = carAt(i * 0.25f, c.slip);
            // carAt puts all the wheels on the ground, so the airborne case has to override them
            // here.
            for (WheelReadout& w : car.wheels)
                w.onGround = c.onGround;
            marks.update(car, kFrame);
        }
        EXPECT_EQ(marks.count() > 0, c.lays) << c.what;
        if (!c.lays) continue;
        std::vector<DrawItem> items;
        marks.draw(items);
        // Two sliding wheels over 15 m: their marks cover it, each a short stretch.
        float covered = 0;
        // The car runs straight along z, so the z scale in the matrix is the strip's length.
        for (const DrawItem& item : items)
            covered += item.model.at(2, 2);
        // Sixty positions 0.25 m apart span 59 steps, 14.75 m for each of the two sliding wheels,
        // 29.5 m in all.
        EXPECT_NEAR(covered, 2 * 14.75f, 4) << c.what << ": strips overlap a little, so a trail reads as one";
        for (const DrawItem& item : items) {
            EXPECT_EQ(item.shape, MeshShape::Plane);
            // Column 3 holds the position; with the car at x = 0 the rear wheels are at 0.8 to
            // either side.
            EXPECT_NEAR(std::fabs(item.model.at(0, 3)), 0.8f, 1e-3f) << "under the rear wheels";
            EXPECT_GT(item.model.at(1, 3), 0) << "just over the road";
        }
    }
}

TEST(SkidMarks, AreBoundedFadeAndNeverStretchAcrossAJump) {
    SkidMarks marks;
    for (int i = 0; i < 5000; ++i)
        marks.update(carAt(i * 0.4f, 0.6f), kFrame);
    EXPECT_EQ(marks.count(), SkidMarks::kCapacity) << "the oldest give way to the newest";

    marks.clear();
    // A strip needs two positions: the first update only gives each wheel's trail its start, the
    // second lays the mark.
    marks.update(carAt(0, 0.6f), kFrame);
    marks.update(carAt(1, 0.6f), kFrame);
    float fresh = alphaOf(marks);
    // Put 500 m away while sliding: a new trail, not a strip across the map.
    marks.update(carAt(500, 0.6f), kFrame);
    marks.update(carAt(501, 0.6f), kFrame);
    std::vector<DrawItem> items;
    marks.draw(items);
    for (const DrawItem& item : items)
        EXPECT_LT(item.model.at(2, 2), 2) << "no mark longer than a wheel's stretch";

    // A wheel at no real place lays nothing and starts no trail.
    std::size_t laid = marks.count();
    // The car is at 502, NaN, 503, then 503.5. The first step continues from 501 and lays two
    // marks, the NaN lays none, 503 only starts new trails, and 503.5 lays two more: four in all.
    // Joining 502 to 503 across the gap would make six.
    for (int i = 0; i < 4; ++i)
        marks.update(carAt(i == 1 ? NAN : 502 + 0.5f * static_cast<float>(i), 0.6f), kFrame);
    EXPECT_EQ(marks.count(), laid + 4) << "two wheels, one mark each after the gap";
    marks.draw(items);
    for (const DrawItem& item : items)
        EXPECT_TRUE(std::isfinite(item.model.at(0, 3)) && std::isfinite(item.model.at(2, 3)));

    // Zero slip adds no marks, so only age changes: this step leaves the marks just short of
    // kLife, and the 2 s below take them past it.
    marks.update(carAt(501, 0), SkidMarks::kLife - 1);
    EXPECT_LT(alphaOf(marks), fresh) << "fading towards the end of its life";
    marks.update(carAt(501, 0), 2);
    EXPECT_EQ(marks.count(), 0u);
}

TEST(TyreSmoke, RisesFromSlidingWheelsAndThinsAway) {
    TyreSmoke smoke;
    for (int i = 0; i < 30; ++i)
        smoke.update(carAt(i * 0.25f, 0.1f), kFrame);
    EXPECT_EQ(smoke.count(), 0u) << "no smoke on grip";
    for (int i = 0; i < 30; ++i)
        smoke.update(carAt(i * 0.25f, 0.7f), kFrame);
    EXPECT_GT(smoke.count(), 20u);
    std::vector<DrawItem> first;
    smoke.draw(first);
    // Half a second without slip makes no new smoke, so the height compared below comes from puffs
    // that already existed.
    for (int i = 0; i < 30; ++i)
        smoke.update(carAt(7.5f, 0), kFrame);
    std::vector<DrawItem> later;
    smoke.draw(later);
    ASSERT_FALSE(later.empty());
    EXPECT_GT(later.front().model.at(1, 3), first.front().model.at(1, 3)) << "it rises";
    // Four quarter-life steps on top of that half second outlast even the newest puff.
    for (int i = 0; i < 4; ++i)
        smoke.update(carAt(7.5f, 0), TyreSmoke::kLife / 4);
    EXPECT_EQ(smoke.count(), 0u);
    for (int i = 0; i < 2000; ++i)
        smoke.update(carAt(i * 0.25f, 0.9f), kFrame);
    EXPECT_LE(smoke.count(), TyreSmoke::kCapacity);
}

TEST(SlideEffects, SteadyFramesAllocateNothing) {
    SlideEffects effects;
    FrameScene scene;
    std::vector<DrawItem> items;
    // Room for both full rings up front, since growth of this vector would be counted as an
    // allocation too; clear() keeps the capacity.
    items.reserve(SkidMarks::kCapacity + TyreSmoke::kCapacity);
    SkidMarks marks;
    TyreSmoke smoke;
    // Fill both rings, then count the heap over many more frames of sliding, drawing each.
    for (int i = 0; i < 3000; ++i) {
        marks.update(carAt(i * 0.4f, 0.6f), kFrame);
        smoke.update(carAt(i * 0.4f, 0.6f), kFrame);
    }
    long before = test::allocationCount();
    for (int i = 3000; i < 3600; ++i) {
        // z carries on from the warm-up, so the trail is not broken, while x weaves up to 1 m to
        // either side so the strips also run at a slant.
        CarReadout car = carAt(i * 0.4f, 0.6f, std::sin(i * 0.05f));
        marks.update(car, kFrame);
        smoke.update(car, kFrame);
        items.clear();
        marks.draw(items);
        smoke.draw(items);
        effects.update(scene, 1, kFrame);
        effects.draw(items);
    }
    EXPECT_EQ(test::allocationCount() - before, 0);
    // Confirms that the ring was full, so the count covers replacing old marks as well as drawing
    // them.
    EXPECT_EQ(marks.count(), SkidMarks::kCapacity);
}

}  // namespace
}  // namespace tarmac::frontend
