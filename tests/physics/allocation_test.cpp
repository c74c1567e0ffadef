// A steady physics step must not touch the heap: the engine's frame loop is held to that.
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "physics/character_mover.hpp"
#include "physics/vehicle_rig.hpp"
#include "physics_fixtures.hpp"
#include "tests/support/heap_counter.hpp"

namespace tarmac::physics {
namespace {

TEST(Allocation, SteadyStepsAllocateNothing) {
    // Bullet's own allocations go through malloc as before, now counted.
    btAlignedAllocSetCustom(::tarmac::test::countedMalloc, std::free);
    PhysicsWorld world;
    world.createBody(fixtures::groundDesc());
    for (int i = 0; i < 20; ++i)
        world.createBody(fixtures::boxDesc({float(i % 5) * 3 - 6, 0.5f, float(i / 5) * 3 + 20},
                                           {0.5f, 0.5f, 0.5f}, Motion::Static, 2));
    world.createBody(fixtures::triggerDesc({30, 1, 0}, {2, 1, 2}, 3));
    VehicleDesc car;
    car.position = {0, 1, 0};
    VehicleRig rig(world, car);
    CharacterDesc walker;
    walker.position = {30, 1, -6};
    CharacterMover mover(world, walker);
    auto frame = [&] {
        rig.setInput({0.6f, 0, 0.3f, false});
        mover.move({0, 0, 0.06f});
        world.step(fixtures::kStep);
        world.drainEvents();
        world.raycast({0, 5, 0}, {0, -1, 0}, 10, kAllLayers);
    };
    for (int i = 0; i < 100; ++i)
        frame();

    const long before = ::tarmac::test::allocationCount();
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(::tarmac::test::allocationCount() - before, 0);
}

}  // namespace
}  // namespace tarmac::physics
