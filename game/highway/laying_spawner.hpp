#pragma once
/// The spawners of the highway run: each lays copies of one template end to end along the road, the next copy
/// at the end-point child of the last. The road spawners lay tiles, the traffic spawners blocks of traffic.
#include <array>

#include "host/component.hpp"
#include "host/reflect.hpp"

namespace tarmac {

/// What tells one spawner class from another: which child of a copy marks its end, and how many copies the
/// spawner lays when its scene starts.
struct SpawnerRow {
    int endPointChild;
    int laidAtStart;
};

inline constexpr SpawnerRow kGroundSpawnerRow{1, 5};
inline constexpr SpawnerRow kGroundSpawnerMediumRow{1, 5};
inline constexpr SpawnerRow kGroundSpawnerHardRow{1, 5};
inline constexpr SpawnerRow kTrafficSpawnerRow{9, 2};
inline constexpr SpawnerRow kTrafficSpawnerMediumRow{6, 2};
inline constexpr SpawnerRow kTrafficSpawnerHardRow{3, 2};

/// One class per row; rows with equal values are still separate classes, found apart by their tiles.
template <const SpawnerRow& Row>
class LayingSpawner final : public Behaviour {
public:
    /// The tile or block to copy.
    const Template* groundTile = nullptr;
    /// Where the next copy goes, in the scene.
    Vec3 nextSpawnPoint;

    void awake() override { nextSpawnPoint = {}; }
    void start() override;
    /// Lays one copy at `nextSpawnPoint`, at top level with no rotation, and moves `nextSpawnPoint` to its
    /// end.
    void SpawnTile();

    static void describe(ClassBuilder<LayingSpawner>& c) {
        c.field("groundTile", &LayingSpawner::groundTile);
        c.field("nextSpawnPoint", &LayingSpawner::nextSpawnPoint);
        c.operation("SpawnTile", &LayingSpawner::SpawnTile);
    }
};

using GroundSpawner = LayingSpawner<kGroundSpawnerRow>;
using GroundSpawnerMedium = LayingSpawner<kGroundSpawnerMediumRow>;
using GroundSpawnerHard = LayingSpawner<kGroundSpawnerHardRow>;
using TrafficSpawner = LayingSpawner<kTrafficSpawnerRow>;
using TrafficSpawnerMedium = LayingSpawner<kTrafficSpawnerMediumRow>;
using TrafficSpawnerHard = LayingSpawner<kTrafficSpawnerHardRow>;

/// A template field the scene data left unbound is faulty data, met like an empty reference.
const Template& boundTemplate(const Template* t);

}  // namespace tarmac
