/*
 * Swaps the garage's main buttons for the panels they open, and keeps the police-light switch and
 * the distance labels. Open operations come from two tables, one for panels made of five objects
 * and one for single-object panels, and each row reaches its `apply` overload through
 * `rowOperations`. Both overloads hide the main buttons first, and `CloseAllPanel` is the way
 * back. The police-light state lives in the cross-scene state, so `start` rebuilds the tick mark
 * from it.
 */
#include "game/menus/menu_custom_controll.hpp"

#include <string>

#include "game/state/cross_scene_state.hpp"
#include "game/state/saved_keys.hpp"

namespace tarmac {

struct MenuCustomControll::GroupOpener {
    std::string_view operation;
    // Points at a whole array of handles, so one row switches all five objects of its panel.
    PanelGroup MenuCustomControll::*objects;
};
struct MenuCustomControll::PanelOpener {
    std::string_view operation;
    Handle<SceneObject> MenuCustomControll::*panel;
};

namespace {
using M = MenuCustomControll;

constexpr std::array<M::GroupOpener, 4> kGroupOpeners{{
    {"OpenBodyColorPanel", &M::BodyColorPanelObj},
    {"OpenCustomizerPanel", &M::CustomizerPanelObj},
    {"OpenNumberPlatePanel", &M::NumberPlatePanelObj},
    {"OpenNamesPanel", &M::NamesPanelObj},
}};
// Unlike the group table, this one is not walked by `CloseAllPanel`, which names both panels
// itself; a row added here needs a matching line there.
constexpr std::array<M::PanelOpener, 2> kPanelOpeners{{
    {"OpenMapsPanel", &M::MapsPanel},
    {"OpenSettingsPanel", &M::SettingsPanel},
}};

std::string inKm(int distance) {
    return std::to_string(distance) + " km";
}
}  // namespace

void MenuCustomControll::describe(ClassBuilder<MenuCustomControll>& c) {
    c.family("BodyColorPanelObj{n}", &M::BodyColorPanelObj, 1);
    c.family("CustomizerPanelObj{n}", &M::CustomizerPanelObj, 1);
    c.family("NumberPlatePanelObj{n}", &M::NumberPlatePanelObj, 1);
    c.family("NamesPanelObj{n}", &M::NamesPanelObj, 1);
    c.field("MapsPanel", &M::MapsPanel);
    c.field("SettingsPanel", &M::SettingsPanel);
    c.family("Btn{n}", &M::Btn, 1);
    c.field("PoliceLightTickMark", &M::PoliceLightTickMark);
    c.field("TotalDistance", &M::TotalDistance);
    c.field("TotalDistanceText", &M::TotalDistanceText);
    c.field("BestDistance", &M::BestDistance);
    c.field("BestDistanceText", &M::BestDistanceText);
    rowOperations<kGroupOpeners>(c);
    rowOperations<kPanelOpeners>(c);
    c.operation("CloseAllPanel", &M::CloseAllPanel);
    c.operation("PoliceLightOn", &M::PoliceLightOn);
    c.operation("PoliceLightOff", &M::PoliceLightOff);
}

void MenuCustomControll::start() {
    // Reading the red record alone is enough, because `setPoliceLights` gives red and blue the
    // same value.
    PoliceLightTickMark->setActive(crossState(host()).PoliceLightRed.PoliceLightOn == 1);
    BestDistance = host().prefs().getInt(keys::BestDistance);
    TotalDistance = host().prefs().getInt(keys::TotalDistance);
    // The labels are filled only here, so a record saved later shows up at the next scene start.
    TotalDistanceText->setText(inKm(TotalDistance));
    BestDistanceText->setText(inKm(BestDistance));
}

void MenuCustomControll::apply(const GroupOpener& row) {
    showMainButtons(false);
    for (auto& object : this->*row.objects)
        object->setActive(true);
}

void MenuCustomControll::apply(const PanelOpener& row) {
    showMainButtons(false);
    (this->*row.panel)->setActive(true);
}

void MenuCustomControll::CloseAllPanel() {
    showMainButtons(true);
    MapsPanel->setActive(false);
    SettingsPanel->setActive(false);
    // Hides every group whether or not it is open, so it doesn't matter which panel was opened
    // last or how many are showing.
    for (const GroupOpener& group : kGroupOpeners)
        for (auto& object : this->*group.objects)
            object->setActive(false);
}

void MenuCustomControll::PoliceLightOn() {
    PoliceLightTickMark->setActive(true);
    setPoliceLights(1);
}

void MenuCustomControll::PoliceLightOff() {
    PoliceLightTickMark->setActive(false);
    setPoliceLights(0);
}

void MenuCustomControll::showMainButtons(bool shown) {
    for (auto& button : Btn)
        button->setActive(shown);
}

void MenuCustomControll::setPoliceLights(int on) {
    auto& state = crossState(host());
    // Red and blue keep separate flags; both must change together, or the tick mark would speak
    // for only one of them.
    state.PoliceLightRed.PoliceLightOn = on;
    state.PoliceLightBlue.PoliceLightOn = on;
}

}  // namespace tarmac
