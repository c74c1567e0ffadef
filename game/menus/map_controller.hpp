#pragma once
/// The city-and-career map menu: from the first panel to the five map groups, from a group to its spawn
/// points, and from a spawn point to the handling modes. The choices are recorded in the cross-scene spawn
/// fields and in `MapController`'s class-level `IsCity1` and `IsCity3`.
#include "game/menus/row_operations.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/scene_parts.hpp"

namespace tarmac {

class MapController final : public Behaviour, public RowOperations<MapController> {
public:
    Handle<SceneObject> MapPanel;
    /// The five map-group buttons.
    Handle<SceneObject> SelectPanel;
    Handle<SceneObject> City1Panel;
    Handle<SceneObject> City2Panel;
    Handle<SceneObject> TestGroundPanel;
    Handle<SceneObject> RampsPanel;
    Handle<SceneObject> HillPanel;
    Handle<SoundSource> Click;
    /// The four handling-mode buttons.
    Handle<SceneObject> ModeSelectPanel;

    void start() override;
    void OpenSinglePlayer();
    void CloseSinglePlayer();
    void CloseAllPanels();
    void CloseModeSelectPanel();
    /// The test ground itself: no spawn field, but `IsCity3` = 1 until the menu's scene starts again.
    void TestGroundSelect();

    static void describe(ClassBuilder<MapController>& c);

    /// Rows of the group-panel and spawn-choice tables.
    struct GroupOpener;
    struct SpawnChoice;

private:
    friend class RowOperations<MapController>;
    void apply(const GroupOpener& row);
    void apply(const SpawnChoice& row);
};

}  // namespace tarmac
