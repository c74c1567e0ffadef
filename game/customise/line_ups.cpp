/*
 * Shows one numbered set of headlights or wheels on a line-up by hiding the sets and then
 * activating the chosen one. At scene start the number comes from the class's own cross-scene
 * field and passes through shownSet. A select button writes its number to the row's fields and
 * shows it directly; other line-ups reading those fields pick it up at their next start.
 */
#include "game/customise/line_ups.hpp"

#include <string>
#include <utility>

namespace tarmac {

namespace {
/// Sets 0 and 1 both show set 1; a number no button writes shows nothing.
int shownSet(int chosen, int sets) {
    // Only the shown number changes: the stored 0 stays, and LightSets::update in the garage row
    // reads it to tell that no set was chosen.
    if (chosen == 0) return 1;
    return chosen >= 1 && chosen <= sets ? chosen : 0;
}

void writeAll(const LineUpClass& row, CrossSceneState& state, int set) {
    // A row may fill fewer than three entries; the rest are null and skipped.
    for (SetNumberField field : row.writes)
        if (field) field(state) = set;
}
}  // namespace

// --- Headlights -----------------------------------------------------------------------------------------

template <std::size_t Row>
void LightSets<Row>::describe(ClassBuilder<LightSets>& c) {
    if constexpr (kGarageRule) c.field("CurrentScene", &LightSets::CurrentScene);
    c.family("C{n}HL{k}", &LightSets::C, 1, 1);
    if constexpr (kLightLineUps[Row].selectCars > 0)
        c.operations("SelectColor{n}", 1, kLightSets, &LightSets::select);
}

template <std::size_t Row>
void LightSets<Row>::start() {
    if constexpr (kGarageRule) CurrentScene = host().buildIndex();
    showSet(shownSet(kLightLineUps[Row].own(crossState(host())), kLightSets));
}

template <std::size_t Row>
void LightSets<Row>::select(int set) {
    // Stored as well as shown: with the stored number still 0, update would hide the lights again
    // in the scene with build index 0.
    writeAll(kLightLineUps[Row], crossState(host()), set);
    showSet(set);
}

/// Hides every headlight, car by car, then shows `set` on every car (none for 0).
template <std::size_t Row>
void LightSets<Row>::showSet(int set) {
    for (auto& car : C)
        for (auto& light : car)
            light->setActive(false);
    // For 0, set - 1 would turn into a huge index in the cast below.
    if (set == 0) return;
    for (auto& car : C)
        car[static_cast<std::size_t>(set - 1)]->setActive(true);
}

// --- Wheels -----------------------------------------------------------------------------------------------

template <std::size_t Row>
void WheelSets<Row>::describe(ClassBuilder<WheelSets>& c) {
    c.family("C{n}FL{k}", &WheelSets::FL, 1, 1);
    c.family("C{n}FR{k}", &WheelSets::FR, 1, 1);
    c.family("C{n}BL{k}", &WheelSets::BL, 1, 1);
    c.family("C{n}BR{k}", &WheelSets::BR, 1, 1);
    if constexpr (kWheelLineUps[Row].selectCars > 0)
        c.operations("SelectWheel{n}", 1, kWheelSets, &WheelSets::select);
}

template <std::size_t Row>
void WheelSets<Row>::start() {
    show(kCars, shownSet(kWheelLineUps[Row].own(crossState(host())), kWheelSets));
}

template <std::size_t Row>
void WheelSets<Row>::select(int set) {
    writeAll(kWheelLineUps[Row], crossState(host()), set);
    // In the race row this covers 10 of 13 cars, so cars 11 to 13 keep their wheels until a scene
    // start reads the stored number.
    show(kWheelLineUps[Row].selectCars, set);
}

/// Hides every wheel of the first `cars` cars, then shows the four corners of `set` on each (none for 0).
template <std::size_t Row>
void WheelSets<Row>::show(int cars, int set) {
    auto n = static_cast<std::size_t>(cars);
    for (std::size_t car = 0; car < n; ++car)
        for (Corner* corner : {&FL, &FR, &BL, &BR})
            for (auto& wheel : (*corner)[car])
                wheel->setActive(false);
    if (set == 0) return;
    auto k = static_cast<std::size_t>(set - 1);
    for (std::size_t car = 0; car < n; ++car)
        for (Corner* corner : {&FL, &FR, &BL, &BR})
            (*corner)[car][k]->setActive(true);
}

void registerLineUps(ClassRegistry& registry) {
    // One index pack serves both tables, so they must keep the same number of rows, matching the 3
    // below.
    [&]<std::size_t... Row>(std::index_sequence<Row...>) {
        (registry.add<LightSets<Row>>(kLightLineUps[Row].name), ...);
        (registry.add<WheelSets<Row>>(kWheelLineUps[Row].name), ...);
    }
    (std::make_index_sequence<3>{});
}

}  // namespace tarmac
