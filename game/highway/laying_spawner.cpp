/*
 * Lays template copies in a chain: start calls SpawnTile the row's number of times, and each call
 * moves the spawn point to the end of its copy.
 */
#include "game/highway/laying_spawner.hpp"

#include "host/host.hpp"

namespace tarmac {

const Template& boundTemplate(const Template* t) {
    if (!t) throw FaultyBinding("use of an unbound template");
    return *t;
}

template <const SpawnerRow& Row>
void LayingSpawner<Row>::start() {
    for (int i = 0; i < Row.laidAtStart; ++i)
        SpawnTile();
}

template <const SpawnerRow& Row>
void LayingSpawner<Row>::SpawnTile() {
    SceneObject& copy = host().instantiate(boundTemplate(groundTile), nextSpawnPoint, Quat{});
    nextSpawnPoint = copy.child(static_cast<std::size_t>(Row.endPointChild)).position();
}

// The template's members are defined in this file, so each row needs an explicit instantiation
// here for other files to link.
template class LayingSpawner<kGroundSpawnerRow>;
template class LayingSpawner<kGroundSpawnerMediumRow>;
template class LayingSpawner<kGroundSpawnerHardRow>;
template class LayingSpawner<kTrafficSpawnerRow>;
template class LayingSpawner<kTrafficSpawnerMediumRow>;
template class LayingSpawner<kTrafficSpawnerHardRow>;

}  // namespace tarmac
