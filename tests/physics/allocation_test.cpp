// A steady physics step must not touch the heap: the engine's frame loop is held to that.
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "physics/character_mover.hpp"
#include "physics/vehicle_rig.hpp"
#include "physics_fixtures.hpp"

namespace {

bool counting = false;
long allocations = 0;

void* countedMalloc(std::size_t size) {
    if (counting) ++allocations;
    return std::malloc(size);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = countedMalloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tarmac::physics {
namespace {

TEST(Allocation, SteadyStepsAllocateNothing) {
    // Bullet's own allocations go through malloc as before, now counted.
    btAlignedAllocSetCustom(countedMalloc, std::free);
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

    counting = true;
    for (int i = 0; i < 100; ++i)
        frame();
    counting = false;
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace tarmac::physics
