#pragma once
/// The garage layout of the open world: the body, headlight, window, wheel and map panels open in place of
/// the play buttons and the car list.
#include "game/menus/row_operations.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"

namespace tarmac {

class DravoMenu final : public Behaviour, public RowOperations<DravoMenu> {
public:
    Handle<SceneObject> PlayBTNS;
    /// The scrolling car list.
    Handle<SceneObject> ScrollView;
    Handle<SceneObject> BodyPanel;
    Handle<SceneObject> HeadlightPanel;
    Handle<SceneObject> WindowPanel;
    Handle<SceneObject> WheelPanel;
    Handle<SceneObject> MapPanel;

    /// Shows the play buttons and the car list again and hides every panel.
    void CloseAllPanels();

    static void describe(ClassBuilder<DravoMenu>& c);

    /// A row of the open operations' table.
    struct PanelOpener;

private:
    friend class RowOperations<DravoMenu>;
    void apply(const PanelOpener& row);
};

}  // namespace tarmac
