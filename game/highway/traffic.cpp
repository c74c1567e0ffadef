/*
 * Puts cars on a traffic block when it starts, then keeps the chain of blocks going. Trigger and
 * block never call each other: the trigger writes 1 to its difficulty's flag in the cross-scene
 * state, and a block's update reads it there and asks the spawner for a tile.
 */
#include "game/highway/traffic.hpp"

#include "host/host.hpp"

namespace tarmac {

namespace {
const Quat kTurned = Quat::euler({0, 180, 0});
}  // namespace

template <Difficulty D>
void TrafficBlock<D>::start() {
    groundSpawner = host().template findObjectOfType<Spawner>();
    SpawnObstacle();
}

template <Difficulty D>
void TrafficBlock<D>::SpawnObstacle() {
    SceneObject& block = object();
    for (std::size_t i = 0; i < Row::groups.size(); ++i) {
        const SlotGroup& g = Row::groups[i];
        // The draw stops at last - 1: {4, 7} gives child 4, 5 or 6. Groups in a row do not
        // overlap, so two cars never share a slot.
        const int slot = host().randomRange(g.first, g.last);
        host().instantiate(boundTemplate(prefab(i)), block.child(static_cast<std::size_t>(slot)).position(),
                           g.turned ? kTurned : Quat{}, &block);
    }
}

template <Difficulty D>
void TrafficBlock<D>::update() {
    // A level, not a counter: raises in one frame make one block, and the first block to look takes it.
    int& flag = (crossState(host()).*Row::flag).NextTrafficTime;
    if (flag != 1) return;
    groundSpawner->SpawnTile();
    host().destroy(object(), kLingerSeconds);
    flag = 0;
}

template <Difficulty D>
void NextTrafficTrigger<D>::onTriggerExit(SceneObject& /*other*/) {
    (crossState(host()).*TrafficRow<D>::flag).NextTrafficTime = 1;
}

// The member bodies live in this .cpp, so other files can link just the difficulties instantiated
// here.
template class TrafficBlock<Difficulty::Easy>;
template class TrafficBlock<Difficulty::Medium>;
template class TrafficBlock<Difficulty::Hard>;
template class NextTrafficTrigger<Difficulty::Easy>;
template class NextTrafficTrigger<Difficulty::Medium>;
template class NextTrafficTrigger<Difficulty::Hard>;

}  // namespace tarmac
