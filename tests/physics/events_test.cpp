/*
 * Pins down which events a physics world queues, in what order, and when it stays silent. The
 * tests place triggers and bodies, advance the world by fixed steps, drain the queue and compare
 * the result with the events they expect. Draining empties the queue, so a check covers what
 * happened since the last drain. That is why several tests first drain the enters of bodies that
 * were placed overlapping.
 */
#include <gtest/gtest.h>

#include <vector>

#include "physics/physics_world.hpp"
#include "physics_fixtures.hpp"

namespace tarmac::physics {
namespace {

using fixtures::boxDesc;
using fixtures::groundDesc;
using fixtures::kStep;
using fixtures::stepFor;
using fixtures::triggerDesc;

constexpr Vec3 kSmall{0.25f, 0.25f, 0.25f};

class EventsTest : public ::testing::Test {
protected:
    // Copies the events out, since a span owns nothing and the tests go on stepping the world
    // while they hold the result.
    std::vector<PhysicsEvent> drain() {
        std::span<const PhysicsEvent> events = world.drainEvents();
        return {events.begin(), events.end()};
    }
    std::vector<PhysicsEvent> stepAndDrain(float seconds = kStep) {
        stepFor(world, seconds);
        return drain();
    }
    /// Moves a kinematic body to `to` over `steps` steps, returning the events on the way.
    std::vector<PhysicsEvent> glide(BodyId body, Vec3 to, int steps) {
        // Read once, because the loop moves the body. Counting from 1 makes the last step land on
        // `to`: from x = -5 to 0 in 20 steps, the body moves 0.25 m a step. The rotation is reset
        // on the way.
        Vec3 from = world.transform(body).position;
        for (int i = 1; i <= steps; ++i) {
            world.setTransform(body, from + (to - from) * (float(i) / float(steps)), {});
            world.step(kStep);
        }
        // Events queued before the glide began are returned too.
        return drain();
    }

    PhysicsWorld world;
    // Needs the world above it to be built first. Tests that look for the ground in an event
    // expect its tag 1.
    BodyId ground = world.createBody(groundDesc(1));
};

PhysicsEvent triggerEvent(EventKind kind, BodyId trigger, std::uint64_t triggerTag, BodyId other,
                          std::uint64_t otherTag) {
    // Point and normal are left at their defaults.
    PhysicsEvent e;
    e.kind = kind;
    e.a = trigger;
    e.b = other;
    e.tagA = triggerTag;
    e.tagB = otherTag;
    return e;
}

TEST_F(EventsTest, KinematicBodyEntersAndLeavesATrigger) {
    BodyId trigger = world.createBody(triggerDesc({0, 1, 0}, {1, 1, 1}, 100));
    BodyId walker = world.createBody(boxDesc({-5, 1, 0}, kSmall, Motion::Kinematic, 7));
    EXPECT_TRUE(stepAndDrain(0.2f).empty());

    // The trigger spans x from -1 to 1 and the walker's half width is 0.25, so they meet near x =
    // -1.25, well before the glide ends. The steps spent inside after that must add nothing.
    EXPECT_EQ(glide(walker, {0, 1, 0}, 20),
              (std::vector{triggerEvent(EventKind::TriggerEnter, trigger, 100, walker, 7)}));
    EXPECT_TRUE(stepAndDrain(0.5f).empty());
    EXPECT_EQ(glide(walker, {5, 1, 0}, 20),
              (std::vector{triggerEvent(EventKind::TriggerExit, trigger, 100, walker, 7)}));
}

TEST_F(EventsTest, GroundEntersOnlyATriggerThatAsksForStaticBodies) {
    // Both triggers reach down to y = -0.5 and so into the ground; only the flag set on the second
    // one tells them apart.
    BodyId plain = world.createBody(triggerDesc({0, 0.5f, 0}, {1, 1, 1}, 100));
    BodyDesc d = triggerDesc({5, 0.5f, 0}, {1, 1, 1}, 200);
    d.triggerSeesStatic = true;
    BodyId seesStatic = world.createBody(d);
    (void)plain;
    EXPECT_EQ(stepAndDrain(0.2f),
              (std::vector{triggerEvent(EventKind::TriggerEnter, seesStatic, 200, ground, 1)}));
}

TEST_F(EventsTest, OverlappingBoundsAreNotAnOverlap) {
    BodyId trigger = world.createBody(triggerDesc({0, 3, 0}, {1, 1, 1}, 100));
    BodyDesc d = boxDesc({1.8f, 4.8f, 0}, {}, Motion::Kinematic, 7);
    d.shape = Sphere{1};
    // Its box overlaps the trigger's corner; the ball itself is 0.13 m clear of it.
    BodyId ball = world.createBody(d);
    EXPECT_TRUE(stepAndDrain(0.2f).empty());
    // At (1.5, 4.5) the ball's centre is about 0.71 m from the trigger's edge at (1, 4), less than
    // its radius of 1, so now the shapes themselves overlap.
    EXPECT_EQ(glide(ball, {1.5f, 4.5f, 0}, 5),
              (std::vector{triggerEvent(EventKind::TriggerEnter, trigger, 100, ball, 7)}));
}

TEST_F(EventsTest, MasksDecideWhoATriggerSees) {
    struct Case {
        const char* name;
        std::uint32_t triggerMask;
        std::uint32_t bodyMask;
        bool enters;
    };
    // A mask has one bit per layer. The trigger is on layer 2 and the body on layer 6, so clearing
    // bit 6 in the trigger's mask or bit 2 in the body's is enough to stop the event: both sides
    // have to agree.
    const Case cases[] = {
        {"both agree", kAllLayers, kAllLayers, true},
        {"trigger ignores the body's layer", ~(1u << 6), kAllLayers, false},
        {"body ignores the trigger's layer", kAllLayers, ~(1u << 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case holds just this pair, so neither the ground nor an earlier
        // case can add to the count.
        PhysicsWorld w;
        BodyDesc t = triggerDesc({0, 1, 0}, {1, 1, 1}, 100);
        t.layer = 2;
        t.mask = c.triggerMask;
        w.createBody(t);
        BodyDesc b = boxDesc({0, 1, 0}, kSmall, Motion::Kinematic, 7);
        b.layer = 6;
        b.mask = c.bodyMask;
        w.createBody(b);
        stepFor(w, 0.1f);
        EXPECT_EQ(w.drainEvents().size(), c.enters ? 1u : 0u);
    }
}

TEST_F(EventsTest, DisabledBodyLeavesSilentlyAndEntersAgainWhenEnabled) {
    BodyId trigger = world.createBody(triggerDesc({0, 1, 0}, {1, 1, 1}, 100));
    BodyId walker = world.createBody(boxDesc({0, 1, 0}, kSmall, Motion::Kinematic, 7));
    // Takes the first enter out of the queue, so that the silence checked below is about disabling
    // alone.
    ASSERT_EQ(stepAndDrain().size(), 1u);

    world.setEnabled(walker, false);
    EXPECT_FALSE(world.enabled(walker));
    EXPECT_TRUE(stepAndDrain(0.2f).empty());
    // Moving out and back in while disabled is not seen either.
    glide(walker, {5, 1, 0}, 5);
    // Ends at x = 0.2, still inside the trigger, so that enabling the walker is by itself enough
    // for a new enter.
    EXPECT_TRUE(glide(walker, {0.2f, 1, 0}, 5).empty());

    world.setEnabled(walker, true);
    EXPECT_EQ(stepAndDrain(), (std::vector{triggerEvent(EventKind::TriggerEnter, trigger, 100, walker, 7)}));
}

TEST_F(EventsTest, RemovedBodyTakesItsQueuedEventsAndGivesNoExit) {
    world.createBody(triggerDesc({0, 1, 0}, {1, 1, 1}, 100));
    BodyId walker = world.createBody(boxDesc({0, 1, 0}, kSmall, Motion::Kinematic, 7));
    BodyId other = world.createBody(boxDesc({0.5f, 1, 0}, kSmall, Motion::Kinematic, 8));
    // Steps without draining, so that the enters of both bodies are still queued when one of them
    // is removed.
    world.step(kStep);
    world.removeBody(walker);
    std::vector<PhysicsEvent> events = drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].b, other);
    // The overlap has to be forgotten along with the body, or the next step would report an exit
    // for an id that is gone.
    EXPECT_TRUE(stepAndDrain(0.2f).empty());
}

TEST_F(EventsTest, DisabledTriggerGivesNoExits) {
    BodyId trigger = world.createBody(triggerDesc({0, 1, 0}, {1, 1, 1}, 100));
    world.createBody(boxDesc({0, 1, 0}, kSmall, Motion::Kinematic, 7));
    ASSERT_EQ(stepAndDrain().size(), 1u);
    world.setEnabled(trigger, false);
    EXPECT_TRUE(stepAndDrain(0.2f).empty());
    world.setEnabled(trigger, true);
    // The body never moved, so this second enter comes from enabling the trigger, which starts
    // with no memory of who was inside.
    EXPECT_EQ(stepAndDrain().size(), 1u);
}

TEST_F(EventsTest, ACollisionIsReportedOncePerTouch) {
    BodyId lower = world.createBody(boxDesc({0, 2, 0}, {0.5f, 0.5f, 0.5f}, Motion::Dynamic, 2));
    // The box falls 1.5 m and then rests on the ground for many steps, yet only the first touch
    // counts.
    std::vector<PhysicsEvent> events = stepAndDrain(3);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::CollisionEnter);
    EXPECT_EQ(events[0].a, ground);
    EXPECT_EQ(events[0].b, lower);
    EXPECT_EQ(events[0].tagA, 1u);
    EXPECT_EQ(events[0].tagB, 2u);
    // The deepest point of the box, which has sunk into the ground in the step it landed.
    EXPECT_LT(events[0].point.y, 0.01f);
    EXPECT_GT(events[0].point.y, -0.2f);
    // The normal points from b towards a, here from the box down into the ground.
    EXPECT_NEAR(events[0].normal.y, -1, 1e-3f);

    // A box dropped on the first touches it, and not the ground.
    BodyId upper = world.createBody(boxDesc({0, 3, 0}, {0.5f, 0.5f, 0.5f}, Motion::Dynamic, 3));
    // The lower box rests with its top near y = 1 and the upper one starts with its underside at
    // 2.5. The lower box's lasting contact with the ground must not be reported again.
    events = stepAndDrain(3);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].a, lower);
    EXPECT_EQ(events[0].b, upper);

    // Lifted clear and dropped again, it collides again.
    world.setTransform(upper, {0, 3, 0}, {});
    world.setLinearVelocity(upper, {});
    // Just one event for the whole lift and drop also means that the parting itself queues
    // nothing.
    events = stepAndDrain(3);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].b, upper);
}

TEST_F(EventsTest, EventsOfAStepAreSortedByKindThenIds) {
    BodyId t1 = world.createBody(triggerDesc({0, 1, 0}, {1, 1, 1}, 101));
    BodyId t2 = world.createBody(triggerDesc({10, 1, 0}, {1, 1, 1}, 102));
    BodyId a = world.createBody(boxDesc({0, 1, 0}, kSmall, Motion::Kinematic, 3));
    BodyId b = world.createBody(boxDesc({10, 1, 0}, kSmall, Motion::Kinematic, 4));
    // Its underside is at y = 0, level with the ground, so it touches in the very first step, the
    // same one in which both triggers are entered.
    BodyId crate = world.createBody(boxDesc({20, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, Motion::Dynamic, 5));
    std::vector<PhysicsEvent> first = stepAndDrain();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0], triggerEvent(EventKind::TriggerEnter, t1, 101, a, 3));
    EXPECT_EQ(first[1], triggerEvent(EventKind::TriggerEnter, t2, 102, b, 4));
    EXPECT_EQ(first[2].kind, EventKind::CollisionEnter);
    EXPECT_EQ(first[2].b, crate);

    // b leaves t2 for t1 as a leaves t1, all in one step.
    world.setTransform(a, {-5, 1, 0}, {});
    world.setTransform(b, {0.5f, 1, 0}, {});
    // Exits come before enters, even though the enter belongs to t1, the trigger with the first
    // exit. Within a kind, the trigger created earlier comes first.
    EXPECT_EQ(stepAndDrain(), (std::vector{triggerEvent(EventKind::TriggerExit, t1, 101, a, 3),
                                           triggerEvent(EventKind::TriggerExit, t2, 102, b, 4),
                                           triggerEvent(EventKind::TriggerEnter, t1, 101, b, 4)}));
}

}  // namespace
}  // namespace tarmac::physics
