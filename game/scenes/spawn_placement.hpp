#pragma once
/// Spawn placement: when a map scene starts, the car carrier moves to the marker of the spawn point the menu
/// chose, turned to that point's heading. The eight placement classes are one shape, each with its own
/// table of markers.
#include <array>
#include <cstddef>
#include <string_view>

#include "game/state/cross_scene_state.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"

namespace tarmac {

struct SpawnRow {
    int spawn;
    /// The marker field, an empty object whose world position is the spawn point.
    std::string_view marker;
    /// Degrees about the vertical, used as they stand (449.052 turns as 89.052 does).
    float heading;
};

/// What spawn 0 (nothing chosen since launch) does: the city classes place it as spawn 1, the open-world ones
/// leave the car where the scene put it.
enum class SpawnZero { AsFirst, LeavesCar };

template <std::size_t K>
struct SpawnTable {
    /// The class-level `PositionControl` the menu writes.
    CrossSceneState::PositionRecord CrossSceneState::*record;
    SpawnZero zero;
    /// In the declaration order of the marker fields.
    std::array<SpawnRow, K> rows;
};

template <auto& Table>
class SpawnPlacement final : public Behaviour {
public:
    std::array<Handle<SceneObject>, Table.rows.size()> Marker;
    /// The car carrier; the car slots sit inside it.
    Handle<SceneObject> CarPosition;

    void start() override {
        int spawn = (crossState(host()).*Table.record).PositionControl;
        if (spawn == 0 && Table.zero == SpawnZero::AsFirst) spawn = 1;
        for (std::size_t i = 0; i < Table.rows.size(); ++i) {
            if (Table.rows[i].spawn != spawn) continue;
            // Only the marker's position counts: its own tilt or turn never reaches the car.
            CarPosition->setPosition(Marker[i]->position());
            CarPosition->setEulerAngles({0, Table.rows[i].heading, 0});
            return;
        }
    }

    static void describe(ClassBuilder<SpawnPlacement>& c) {
        for (std::size_t i = 0; i < Table.rows.size(); ++i)
            c.element(std::string(Table.rows[i].marker), &SpawnPlacement::Marker, i);
        c.field("CarPosition", &SpawnPlacement::CarPosition);
    }
};

// clang-format off
inline constexpr SpawnTable<14> kMapPositionControl{&CrossSceneState::MapPositionControl, SpawnZero::AsFirst,
                                                    {{
    {1, "City1", 0},
    {2, "PetrolPump", 90},
    {3, "Ramp", 180},
    {4, "House", 270},
    {5, "Tunnel", 90},
    {6, "ParkingLot", 0},
    {7, "Mansion", 0},
    {8, "Bungalow", 90},
    {9, "Ramp2", 0},
    {10, "SidewaysSlope", -36.771f},
    {11, "TestArea1", 0},
    {12, "OfficeBuilding", -90},
    {13, "TestArea2", 0},
    {14, "UpHillDownHill", -90},
}}};

/// The first four markers keep the names of the other city's markers, though the menu offers them as the
/// city, the mountains, the highway and the grass hills.
inline constexpr SpawnTable<5> kMap2PositionControl{&CrossSceneState::Map2PositionControl, SpawnZero::AsFirst,
                                                   {{
    {1, "City1", 0},
    {2, "PetrolPump", 0},
    {3, "Ramp", 76.9f},
    {4, "House", 180},
    {5, "BackAlley", -90},
}}};

inline constexpr SpawnTable<3> kBeachCity{&CrossSceneState::BeachCity, SpawnZero::LeavesCar, {{
    {1, "CentralCity", 0},
    {2, "Mountain", -90},
    {3, "Highway", -173.5f},
}}};

inline constexpr SpawnTable<7> kJapanCity1{&CrossSceneState::JapanCity1, SpawnZero::LeavesCar, {{
    {1, "CentralCity", 0},
    {2, "SignalStop", 99.732f},
    {3, "BookStop", 18.813f},
    {4, "AlleywayStop", 105.89f},
    {5, "StoreStop", 108.813f},
    {6, "BusStop", 108.813f},
    {7, "BigBuildingStop", 18.728f},
}}};

inline constexpr SpawnTable<7> kJapanCity2{&CrossSceneState::JapanCity2, SpawnZero::LeavesCar, {{
    {1, "CentralCity", 0},
    {2, "Park", 181.028f},
    {3, "StationStop", 181.236f},
    {4, "MansionExit", 181.236f},
    {5, "Commercial1", 267.943f},
    {6, "Commercial2", 359.025f},
    {7, "StopPoint", 449.052f},
}}};

inline constexpr SpawnTable<2> kQVRcity{&CrossSceneState::QVRcity, SpawnZero::LeavesCar, {{
    {1, "CentralCity", 0},
    {2, "FarmHouse", 0},
}}};

inline constexpr SpawnTable<5> kStuntCity{&CrossSceneState::StuntCity, SpawnZero::LeavesCar, {{
    {1, "CentralCity", 0},
    {2, "ParkingArea", 90},
    {3, "Ramp", 0},
    {4, "PrivateParking", 0},
    {5, "HillArea", 180},
}}};

inline constexpr SpawnTable<2> kTestGround{&CrossSceneState::TestGround, SpawnZero::LeavesCar, {{
    {1, "CentralCity", 0},
    {2, "OpenRoad", 90},
}}};
// clang-format on

using MapPositionControl = SpawnPlacement<kMapPositionControl>;
using Map2PositionControl = SpawnPlacement<kMap2PositionControl>;
using BeachCity = SpawnPlacement<kBeachCity>;
using JapanCity1 = SpawnPlacement<kJapanCity1>;
using JapanCity2 = SpawnPlacement<kJapanCity2>;
using QVRcity = SpawnPlacement<kQVRcity>;
using StuntCity = SpawnPlacement<kStuntCity>;
using TestGround = SpawnPlacement<kTestGround>;

}  // namespace tarmac
