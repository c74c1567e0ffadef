/*
 * Sets up a free-roam city scene and switches it between driving and walking. During the common
 * scene start, two inserted steps run: one raises the saved unlock levels according to the spawn
 * choices in the cross-scene record, the other shows the driving panels. After that, EnterCar and
 * ExitCar both go through setDriving, which flips the cameras, rigs, characters and panels
 * together.
 */
#include "game/scenes/city_controller.hpp"

#include "game/state/saved_keys.hpp"

namespace tarmac {

namespace {
using C = CityController;

/// The spawn choices that the raise rule reads; a choice left from an earlier menu visit counts too.
int map2Spawn(const CrossSceneState& s) {
    // The rows refer to this through a function pointer, which lets one table mix choices held in
    // different parts of the record.
    return s.Map2PositionControl.PositionControl;
}
int mapSpawn(const CrossSceneState& s) {
    return s.MapPositionControl.PositionControl;
}
int testGroundChosen(const CrossSceneState& s) {
    return s.MapController.IsCity3;
}

/// Arriving at a spawn raises its map group's saved level to the row's level, never lowering it. Rows of a
/// group apply in order, each against the level the earlier rows left.
struct RaiseRow {
    // Counted from 1; raiseUnlockLevels subtracts 1 to find the group's element in CityUnlocked.
    int group;
    int (*choice)(const CrossSceneState&);
    int matching;
    // Within a group the levels rise from row to row, so when two rows match, the later one has
    // the final say.
    int level;
};
// clang-format off
constexpr RaiseRow kRaiseRows[] = {
    // group  spawn choice     matching  level
    {1,     map2Spawn,         1,       1},
    {1,     map2Spawn,         5,       2},
    {2,     mapSpawn,          1,       1},
    {2,     mapSpawn,          4,       2},
    {2,     mapSpawn,         12,       3},
    {2,     mapSpawn,          6,       4},
    {2,     mapSpawn,          2,       5},
    {2,     mapSpawn,          7,       6},
    {2,     mapSpawn,          5,       7},
    {3,     testGroundChosen,  1,       1},
    {3,     mapSpawn,         13,       2},
    {4,     mapSpawn,          3,       1},
    {4,     mapSpawn,          9,       2},
    {5,     map2Spawn,         4,       1},
    {5,     map2Spawn,         2,       2},
};
// clang-format on

constexpr std::array<Handle<SceneObject> C::*, 4> kDrivingPanels{&C::CarUI1, &C::CarUI2, &C::CarUI3,
                                                                 &C::CarOptionUI};
}  // namespace

const std::array<C::Step, 2> CityController::kAfterAds{&C::raiseUnlockLevels, &C::showDrivingPanels};
// The slots are positional: the steps go in the second, and the empty braces add nothing in the
// other two.
const StartInsertions<CityController> CityController::kInsertions{{}, kAfterAds, {}};

void CityController::describe(ClassBuilder<CityController>& c) {
    describeAds(c);
    describeGraphics(c);
    describeCars(c);
    // CarHorn is inherited, so its member pointer has the base class's type. Naming the field type
    // explicitly lets that pointer convert to one of CityController instead of leaving the type to
    // deduction.
    c.field<Handle<SoundSource>>("CarHorn", &C::CarHorn);
    c.field("CarDoorOpen", &C::CarDoorOpen);
    c.field("CarDoorClose", &C::CarDoorClose);
    c.family("C{n}Cam", &C::CCam, 1);
    c.family("C{n}Person", &C::CPerson, 1);
    c.family("CarEngine{n}", &C::CarEngine, 1);
    c.field("PersonUI", &C::PersonUI);
    c.field("CarUI1", &C::CarUI1);
    c.field("CarUI2", &C::CarUI2);
    c.field("CarUI3", &C::CarUI3);
    c.field("CarOptionUI", &C::CarOptionUI);
    c.family("City{n}Unlocked", &C::CityUnlocked, 1);
    describeCommonButtons(c);
    c.operation("CarHornPlay", &C::CarHornPlay);
    c.operation("ExitCar", &C::ExitCar);
    c.operation("EnterCar", &C::EnterCar);
}

void CityController::raiseUnlockLevels() {
    PrefsStore& prefs = host().prefs();
    const CrossSceneState& state = crossState(host());
    for (int group = 1; group <= static_cast<int>(CityUnlocked.size()); ++group) {
        const std::string key = keys::cityLocked(group);
        int& level = CityUnlocked[static_cast<std::size_t>(group - 1)];
        // Loads the saved level first, so the rows are compared with what earlier visits reached.
        level = prefs.getInt(key);
        for (const RaiseRow& row : kRaiseRows) {
            // For group 2 with a saved level of 0 and a spawn choice of 4, only the row for level
            // 2 passes and 2 is saved. With a saved level of 3 the same choice changes nothing.
            if (row.group != group || row.choice(state) != row.matching || level >= row.level) continue;
            prefs.setInt(key, row.level);
            // The working copy follows the saved value, so the next row is tested against the new
            // level. In group 3 both rows can match in one start, writing 1 and then 2.
            level = row.level;
        }
    }
}

// Shows the same panels as setDriving(true), but without the door sound and without touching
// cameras, rigs or characters.
void CityController::showDrivingPanels() {
    for (auto panel : kDrivingPanels)
        (this->*panel)->setActive(true);
}

void CityController::ExitCar() {
    setDriving(false);
}

void CityController::EnterCar() {
    setDriving(true);
}

void CityController::setDriving(bool driving) {
    (driving ? CarDoorClose : CarDoorOpen)->play();
    // Switches every slot rather than the chosen one, so this method needs no knowledge of which
    // car is in use.
    for (auto& cam : CCam)
        cam->setActive(driving);
    for (auto& rig : CarEngine)
        rig->canBeControlled = driving;
    // Characters and the on-foot interface take the opposite flag to cameras, rigs and panels,
    // which keeps the two modes from being shown together.
    for (auto& person : CPerson)
        person->setActive(!driving);
    PersonUI->setActive(!driving);
    for (auto panel : kDrivingPanels)
        (this->*panel)->setActive(driving);
}

}  // namespace tarmac
