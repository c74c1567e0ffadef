/*
 * Leads the player from a level group to a level, then to a drive mode, and loads the chosen
 * highway scene. Group and drive buttons are table rows handled one by one, while level buttons
 * are numbered families whose `apply` also receives the button number. `LevelSelect` links the
 * steps: a level button stores it and a drive button loads it. `awake` must fill the ad fields
 * before `start` and the drive buttons use them.
 */
#include "game/menus/runner_menu.hpp"

#include <array>
#include <string_view>

#include "game/state/ad_profiles.hpp"
#include "game/state/routing.hpp"

namespace tarmac {

struct RunnerMenu::GroupOpener {
    std::string_view operation;
    Handle<SceneObject> RunnerMenu::*panel;
};

namespace {
using R = RunnerMenu;
constexpr SceneSet kSet = SceneSet::Highway;

constexpr std::array<R::GroupOpener, 4> kGroupOpeners{{
    {"OpenEasyPanel", &R::EasyPanel},
    {"OpenMediumPanel", &R::MediumPanel},
    {"OpenHardPanel", &R::HardPanel},
    {"OpenLargePanel", &R::LargePanel},
}};
}  // namespace

void RunnerMenu::describe(ClassBuilder<RunnerMenu>& c) {
    c.field("AdsGameID", &R::AdsGameID);
    c.field("testMode", &R::testMode);
    c.field("VideoAdID", &R::VideoAdID);
    c.field("ModeSelect", &R::ModeSelect);
    c.field("EasyPanel", &R::EasyPanel);
    c.field("MediumPanel", &R::MediumPanel);
    c.field("HardPanel", &R::HardPanel);
    c.field("LargePanel", &R::LargePanel);
    c.field("NormalDriveMode", &R::NormalDriveMode);
    c.field("FullOptionDriveMode", &R::FullOptionDriveMode);
    c.field("LevelSelect", &R::LevelSelect);
    c.field("LoadingPanel", &R::LoadingPanel);
    c.field("Click", &R::Click);
    rowOperations<kGroupOpeners>(c);
    c.operation("CloseAllPanels", &R::CloseAllPanels);
    rowFamilies<kHighwayLevels>(c);
    c.operation("CloseNormalDriveMode", &R::CloseNormalDriveMode);
    c.operation("CloseFullOptionDriveMode", &R::CloseFullOptionDriveMode);
    rowOperations<kRunnerMenuDrives>(c);
}

void RunnerMenu::awake() {
    takeAdProfile(*this, kSet);
}

void RunnerMenu::start() {
    host().ads().initialize(AdsGameID, testMode);
    // Starts hidden; a drive passes this panel to `beginDrive`.
    LoadingPanel->setActive(false);
}

void RunnerMenu::apply(const GroupOpener& row) {
    ModeSelect->setActive(false);
    (this->*row.panel)->setActive(true);
}

void RunnerMenu::CloseAllPanels() {
    ModeSelect->setActive(true);
    // Closes the level groups only; the two drive panels have their own close operations.
    for (const GroupOpener& row : kGroupOpeners)
        (this->*row.panel)->setActive(false);
}

void RunnerMenu::apply(const LevelButtons& row, int n) {
    (row.panel == DrivePanel::Normal ? NormalDriveMode : FullOptionDriveMode)->setActive(true);
    // Buttons count from 1, so button 1 gives `row.first` itself; with a `first` of 4, button 3
    // gives 4 + 3 - 1 = 6.
    LevelSelect = row.first + n - 1;
}

// Leaves `LevelSelect` alone: the last level stays recorded until another level button overwrites
// it.
void RunnerMenu::CloseNormalDriveMode() {
    NormalDriveMode->setActive(false);
}

void RunnerMenu::CloseFullOptionDriveMode() {
    FullOptionDriveMode->setActive(false);
}

void RunnerMenu::apply(const DriveButton& drive) {
    beginDrive(host(), VideoAdID, LoadingPanel, drive.preset);
    host().loadScene(kSet, LevelSelect);
}

}  // namespace tarmac
