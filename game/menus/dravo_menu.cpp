/*
 * Swaps the garage between its main layout and its panels. Each table row pairs an operation name
 * with a panel member, and one table serves both directions: describe registers the open
 * operations from it, and CloseAllPanels walks it to hide the panels, so a new row is covered by
 * both.
 */
#include "game/menus/dravo_menu.hpp"

#include <array>
#include <string_view>

namespace tarmac {

struct DravoMenu::PanelOpener {
    std::string_view operation;
    Handle<SceneObject> DravoMenu::*panel;
};

namespace {
constexpr std::array<DravoMenu::PanelOpener, 5> kPanelOpeners{{
    {"OpenBodyPanel", &DravoMenu::BodyPanel},
    {"OpenHeadLightPanel", &DravoMenu::HeadlightPanel},
    {"OpenWindowPanel", &DravoMenu::WindowPanel},
    {"OpenWheelsPanel", &DravoMenu::WheelPanel},
    {"OpenMapPanel", &DravoMenu::MapPanel},
}};
}  // namespace

void DravoMenu::describe(ClassBuilder<DravoMenu>& c) {
    c.field("PlayBTNS", &DravoMenu::PlayBTNS);
    c.field("ScrollView", &DravoMenu::ScrollView);
    c.field("BodyPanel", &DravoMenu::BodyPanel);
    c.field("HeadlightPanel", &DravoMenu::HeadlightPanel);
    c.field("WindowPanel", &DravoMenu::WindowPanel);
    c.field("WheelPanel", &DravoMenu::WheelPanel);
    c.field("MapPanel", &DravoMenu::MapPanel);
    rowOperations<kPanelOpeners>(c);
    c.operation("CloseAllPanels", &DravoMenu::CloseAllPanels);
}

// Leaves the other panels as they are; CloseAllPanels is what hides them and brings back the two
// objects hidden here.
void DravoMenu::apply(const PanelOpener& row) {
    PlayBTNS->setActive(false);
    ScrollView->setActive(false);
    (this->*row.panel)->setActive(true);
}

void DravoMenu::CloseAllPanels() {
    PlayBTNS->setActive(true);
    ScrollView->setActive(true);
    for (const PanelOpener& row : kPanelOpeners)
        (this->*row.panel)->setActive(false);
}

}  // namespace tarmac
