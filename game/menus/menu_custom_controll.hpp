#pragma once
/// The garage's main layout: ten main buttons that open the body colour, customiser, number plate, names,
/// maps and settings panels; the police-light switch; and the two highway records in the settings.
#include <array>

#include "game/menus/row_operations.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/ui.hpp"

namespace tarmac {

class MenuCustomControll final : public Behaviour, public RowOperations<MenuCustomControll> {
public:
    static constexpr int kPanelObjects = 5;
    static constexpr int kMainButtons = 10;
    using PanelGroup = std::array<Handle<SceneObject>, kPanelObjects>;

    PanelGroup BodyColorPanelObj;
    PanelGroup CustomizerPanelObj;
    PanelGroup NumberPlatePanelObj;
    PanelGroup NamesPanelObj;
    Handle<SceneObject> MapsPanel;
    Handle<SceneObject> SettingsPanel;
    /// Hidden while any panel is open.
    std::array<Handle<SceneObject>, kMainButtons> Btn;
    Handle<SceneObject> PoliceLightTickMark;
    /// The saved highway records, read at scene start; shown in km.
    int TotalDistance = 0;
    Handle<TextLabel> TotalDistanceText;
    int BestDistance = 0;
    Handle<TextLabel> BestDistanceText;

    void start() override;
    /// Shows the main buttons and hides every panel.
    void CloseAllPanel();
    void PoliceLightOn();
    void PoliceLightOff();

    static void describe(ClassBuilder<MenuCustomControll>& c);

    /// Rows of the open operations' tables.
    struct GroupOpener;
    struct PanelOpener;

private:
    friend class RowOperations<MenuCustomControll>;
    /// An open operation hides only the main buttons: a panel left open stays under the next one.
    void apply(const GroupOpener& row);
    void apply(const PanelOpener& row);
    void showMainButtons(bool shown);
    void setPoliceLights(int on);
};

}  // namespace tarmac
