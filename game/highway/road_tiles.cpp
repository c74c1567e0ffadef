#include "game/highway/road_tiles.hpp"

#include <array>

#include "host/host.hpp"

namespace tarmac {

namespace {
/// A half-open range of children to draw a slot from.
struct Draw {
    int first, last;
};

/// Easy: the first obstacle anywhere in [2, 5); a second one half of the time, on another child.
constexpr Draw kEasySlots{2, 5};
/// The second obstacle comes when a draw from [1, 3) gives 1.
constexpr Draw kEasySecondChance{1, 3};
/// Medium: always three obstacles, drawn independently, so neighbours may share child 3 or 4.
constexpr std::array<Draw, 3> kMediumSlots{{{2, 4}, {3, 5}, {4, 6}}};
}  // namespace

template <Difficulty D, const SpawnerRow& S>
void RoadTile<D, S>::start() {
    groundSpawner = host().template findObjectOfType<Spawner>();
    if constexpr (D != Difficulty::Hard) SpawnObstacle();
}

template <Difficulty D, const SpawnerRow& S>
void RoadTile<D, S>::SpawnObstacle() {
    Host& h = host();
    if constexpr (D == Difficulty::Easy) {
        const int first = h.randomRange(kEasySlots.first, kEasySlots.last);
        place(obstaclePrefab, first);
        if (h.randomRange(kEasySecondChance.first, kEasySecondChance.last) != 1) return;
        int second = h.randomRange(kEasySlots.first, kEasySlots.last);
        while (second == first)
            second = h.randomRange(kEasySlots.first, kEasySlots.last);
        place(obstaclePrefab2, second);
    } else if constexpr (D == Difficulty::Medium) {
        for (std::size_t i = 0; i < kMediumSlots.size(); ++i)
            place(prefab(i), h.randomRange(kMediumSlots[i].first, kMediumSlots[i].last));
    }
}

template <Difficulty D, const SpawnerRow& S>
void RoadTile<D, S>::place(const Template* prefab, int slot) {
    SceneObject& tile = object();
    host().instantiate(boundTemplate(prefab), tile.child(static_cast<std::size_t>(slot)).position(), Quat{},
                       &tile);
}

template <Difficulty D, const SpawnerRow& S>
void RoadTile<D, S>::onTriggerExit(SceneObject& /*other*/) {
    groundSpawner->SpawnTile();
    host().destroy(object(), kLingerSeconds);
}

template class RoadTile<Difficulty::Easy, kGroundSpawnerRow>;
template class RoadTile<Difficulty::Medium, kGroundSpawnerMediumRow>;
template class RoadTile<Difficulty::Hard, kGroundSpawnerHardRow>;

}  // namespace tarmac
