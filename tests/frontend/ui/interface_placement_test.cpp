// Where scene parts land: groups by their anchors in the safe area, their live children in their cells, a
// hidden child taking no room, groups fitted to their children, and parts outside a group in the safe area.
#include "frontend/ui/interface_placement.hpp"

#include <gtest/gtest.h>

#include "frontend/scene_view.hpp"
#include "tests/frontend/built_scene.hpp"

namespace tarmac::frontend {
namespace {

class InterfacePlacementTest : public ::testing::Test {
protected:
    UiLayout& group(const std::string& name, SceneObject* parent = nullptr) {
        return scene.part<UiLayout>(scene.add(name, {}, {}, parent));
    }
    MenuButton& button(const std::string& name, SceneObject& parent, Vec2 size = {200, 48}) {
        MenuButton& b = scene.part<MenuButton>(scene.add(name, {}, {}, &parent));
        b.rect.size = size;
        return b;
    }
    /// Lays the scene out at 1280x720, where a pixel is a pixel at 720p.
    InterfacePlacement& layOut() {
        gatherScene(scene.world(), view);
        placement.update(view.interface, {1280, 720});
        return placement;
    }
    static void expectRect(const ScreenRect& got, const ScreenRect& want) {
        EXPECT_FLOAT_EQ(got.x, want.x);
        EXPECT_FLOAT_EQ(got.y, want.y);
        EXPECT_FLOAT_EQ(got.w, want.w);
        EXPECT_FLOAT_EQ(got.h, want.h);
    }

    test::BuiltScene scene;
    FrameScene view;
    InterfacePlacement placement;
};

TEST_F(InterfacePlacementTest, AColumnStacksItsLiveChildrenAndClosesUpRoundAHiddenOne) {
    UiLayout& menu = group("Menu");
    menu.from = menu.to = {1, 1};
    menu.gap = 4;
    SceneObject& m = menu.object();
    MenuButton& paint = button("Paint", m);
    MenuButton& plate = button("Plate", m);
    MenuButton& play = button("Play", m);
    // Top right of the safe area (x 12..1268, y 56..708), the column fitted to its three buttons.
    expectRect(layOut().rectOf(paint), {1068, 56, 200, 48});
    expectRect(placement.rectOf(play), {1068, 160, 200, 48});
    plate.object().setActive(false);
    expectRect(layOut().rectOf(play), {1068, 108, 200, 48});
    // The whole group hidden, nothing of it is laid out or drawn.
    m.setActive(false);
    layOut();
    EXPECT_TRUE(view.interface.empty());
}

TEST_F(InterfacePlacementTest, NestedGroupsFitTheirCellsAndFreeGroupsKeepTheirChildrensAnchors) {
    UiLayout& column = group("Column");
    column.from = column.to = {0, 1};
    column.size = {304, 0};
    column.gap = 4;
    SceneObject& c = column.object();
    MenuButton& heading = button("Heading", c, {304, 30});
    UiLayout& grid = group("Grid", &c);
    grid.arrange = UiLayout::Arrange::Grid;
    grid.size = {304, 0};
    grid.item = {150, 52};
    grid.gap = 4;
    MenuButton* cells[3];
    for (int i = 0; i < 3; ++i)
        cells[i] = &button("Cell" + std::to_string(i), grid.object());
    MenuButton& after = button("After", c);
    layOut();
    expectRect(placement.rectOf(heading), {12, 56, 304, 30});
    // Two cells a row; the third starts the second row, and the next child of the column comes after both.
    expectRect(placement.rectOf(*cells[0]), {12, 90, 150, 52});
    expectRect(placement.rectOf(*cells[1]), {166, 90, 150, 52});
    expectRect(placement.rectOf(*cells[2]), {12, 146, 150, 52});
    expectRect(placement.rectOf(after), {64, 202, 200, 48});

    UiLayout& panel = group("Panel");
    panel.arrange = UiLayout::Arrange::Free;
    panel.from = {0.5f, 0};
    panel.to = {1, 1};
    MenuButton& close = button("Close", panel.object());
    close.rect = {{1, 0}, {-100, 24}, {200, 48}};
    // Outside any group, a part keeps its anchors, in the safe area instead of the window.
    MenuButton& loose = scene.part<MenuButton>(scene.add("Loose"));
    loose.rect = {{0.5f, 1}, {0, -24}, {200, 48}};
    layOut();
    expectRect(placement.rectOf(close), {1068, 660, 200, 48});
    expectRect(placement.rectOf(loose), {540, 56, 200, 48});
}

}  // namespace
}  // namespace tarmac::frontend
