// The game's steady physics step, bridge included, must not touch the heap, like the rest of the frame.
#include <LinearMath/btAlignedAllocator.h>

#include <cmath>
#include <cstdlib>

#include "bridge_fixture.hpp"
#include "tests/support/heap_counter.hpp"

namespace tarmac::physics::test {
namespace {

TEST_F(BridgeTest, SteadyFramesOfADrivenCarAllocateNothing) {
    btAlignedAllocSetCustom(::tarmac::test::countedMalloc, std::free);
    // A car driving circles through a trigger, a character walking into a wall, a ray cast: every kind of
    // work.
    game->load("steady");
    auto& mover = *game->object("Walker").get<::tarmac::CharacterMover>();
    auto frame = [&] {
        mover.move({-0.05f, 0, 0});
        game->drive({0.6f, 0, 0.3f, false}, 1);
        game->engine->raycast({0, 1, -5}, {0, 0, 1}, 50, kAllLayers);
    };
    // Bullet grows its pair caches and pools on the first overlaps, so the warm-up runs the car through the
    // trigger and the walker up to the wall before counting.
    for (int i = 0; i < 400; ++i)
        frame();
    int inZone = 0;
    const long before = ::tarmac::test::allocationCount();
    for (int i = 0; i < 400; ++i) {
        frame();
        Vec3 p = game->object("Car").position();
        inZone += std::fabs(p.z - 12) < 1 && std::fabs(p.x) < 15 ? 1 : 0;
    }
    btAlignedAllocSetCustom(std::malloc, std::free);
    EXPECT_EQ(::tarmac::test::allocationCount() - before, 0);
    EXPECT_GT(game->rig().speedKmh(), 5) << "the car was driving";
    EXPECT_GT(inZone, 0) << "through the trigger";
    EXPECT_LT(game->object("Walker").position().x, -29) << "the walker reached the wall";
}

}  // namespace
}  // namespace tarmac::physics::test
