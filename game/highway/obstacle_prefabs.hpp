#pragma once
/// The templates that road tiles and traffic blocks copy into their slots, named as the scene data binds
/// them.
#include <array>
#include <string_view>

#include "host/reflect.hpp"

namespace tarmac {

struct ObstaclePrefabs {
    const Template* obstaclePrefab = nullptr;
    const Template* obstaclePrefab2 = nullptr;
    const Template* obstaclePrefab3 = nullptr;
    const Template* obstaclePrefab4 = nullptr;

    struct Slot {
        std::string_view name;
        const Template* ObstaclePrefabs::*member;
    };
    static constexpr std::array<Slot, 4> kSlots{{
        {"obstaclePrefab", &ObstaclePrefabs::obstaclePrefab},
        {"obstaclePrefab2", &ObstaclePrefabs::obstaclePrefab2},
        {"obstaclePrefab3", &ObstaclePrefabs::obstaclePrefab3},
        {"obstaclePrefab4", &ObstaclePrefabs::obstaclePrefab4},
    }};

    /// Template i, from 0.
    const Template* prefab(std::size_t i) const { return this->*kSlots[i].member; }

    /// Lists the first `count` fields, the ones a class binds.
    template <class T>
    static void describe(ClassBuilder<T>& c, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            c.template field<const Template*>(std::string(kSlots[i].name), kSlots[i].member);
    }
};

}  // namespace tarmac
