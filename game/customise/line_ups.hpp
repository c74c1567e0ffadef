#pragma once
/// Headlight colour sets and wheel sets, shown on every car of a line-up: the 37 cars of the garage and the
/// free-roam scenes, 13 in race levels, 5 where the content uses that line-up.
///
/// Each of the two families is one template over a row of its table: the classes differ in the number of
/// cars, in which select buttons they carry and in the class-level copies those buttons write.
#include <array>
#include <cstddef>
#include <string_view>

#include "game/state/cross_scene_state.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"

namespace tarmac {

/// One class-level set number in the cross-scene record.
using SetNumberField = int& (*)(CrossSceneState&);

struct LineUpClass {
    std::string_view name;
    int cars;
    /// Its own set number, read at scene start.
    SetNumberField own;
    /// The select buttons' cars (0: the class has no select buttons) and the set numbers they write, in
    /// order.
    int selectCars;
    std::array<SetNumberField, 3> writes;
};

// --- Headlights -----------------------------------------------------------------------------------------

inline constexpr int kLightSets = 5;
/// The garage's five buttons write all three copies, the garage's own first.
inline constexpr std::array<LineUpClass, 3> kLightLineUps{{
    {"LightController",
     37,
     [](CrossSceneState& s) -> int& { return s.LightController.HeadLight; },
     37,
     {[](CrossSceneState& s) -> int& { return s.LightController.HeadLight; },
      [](CrossSceneState& s) -> int& { return s.Car3LightController.HeadLight; },
      [](CrossSceneState& s) -> int& { return s.RaceLightController.HeadLight; }}},
    {"RaceLightController",
     13,
     [](CrossSceneState& s) -> int& { return s.RaceLightController.HeadLight; },
     0,
     {}},
    {"Car3LightController",
     5,
     [](CrossSceneState& s) -> int& { return s.Car3LightController.HeadLight; },
     0,
     {}},
}};

/// `C<n>HL<k>`: car n's headlight object of colour set k.
template <std::size_t Row>
class LightSets final : public Behaviour {
public:
    static constexpr int kCars = kLightLineUps[Row].cars;
    /// The garage's line-up: it records its scene and keeps its lights off there until a set is chosen.
    static constexpr bool kGarageRule = Row == 0;

    int CurrentScene = 0;
    std::array<std::array<Handle<SceneObject>, kLightSets>, kCars> C;

    void start() override;
    // Defined here: clang 14 matches no out-of-line definition to a member constrained by a class member.
    void update() requires kGarageRule {
        // In the garage no set shows until one is chosen, though the start showed set 1.
        if (CurrentScene == 0 && kLightLineUps[Row].own(crossState(host())) == 0) showSet(0);
    }
    /// `SelectColor<K>`.
    void select(int set);

    static void describe(ClassBuilder<LightSets>& c);

private:
    void showSet(int set);
};

// --- Wheels -----------------------------------------------------------------------------------------------

inline constexpr int kWheelSets = 3;
/// The race line-up's buttons cover its first ten cars and leave the garage's copy alone.
inline constexpr std::array<LineUpClass, 3> kWheelLineUps{{
    {"WheelControl",
     37,
     [](CrossSceneState& s) -> int& { return s.WheelControl.WheelSelect; },
     37,
     {[](CrossSceneState& s) -> int& { return s.WheelControl.WheelSelect; },
      [](CrossSceneState& s) -> int& { return s.Car3WheelController.WheelSelect; },
      [](CrossSceneState& s) -> int& { return s.RaceWheelControl.WheelSelect; }}},
    {"RaceWheelControl",
     13,
     [](CrossSceneState& s) -> int& { return s.RaceWheelControl.WheelSelect; },
     10,
     {[](CrossSceneState& s) -> int& { return s.RaceWheelControl.WheelSelect; },
      [](CrossSceneState& s) -> int& { return s.Car3WheelController.WheelSelect; }, nullptr}},
    {"Car3WheelController",
     5,
     [](CrossSceneState& s) -> int& { return s.Car3WheelController.WheelSelect; },
     0,
     {}},
}};

/// `C<n><P><k>`: car n's wheel at corner P (front left, front right, back left, back right) of set k.
template <std::size_t Row>
class WheelSets final : public Behaviour {
public:
    static constexpr int kCars = kWheelLineUps[Row].cars;
    using Corner = std::array<std::array<Handle<SceneObject>, kWheelSets>, kCars>;

    Corner FL, FR, BL, BR;

    void start() override;
    /// `SelectWheel<K>`: on the cars its buttons cover.
    void select(int set);

    static void describe(ClassBuilder<WheelSets>& c);

private:
    void show(int cars, int set);
};

void registerLineUps(ClassRegistry& registry);

}  // namespace tarmac
