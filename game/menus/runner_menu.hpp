#pragma once
/// The highway menu: four level groups and the city levels; a level button opens a panel of drive buttons,
/// and a drive button writes its preset and loads the level. It also initialises the set's ad service.
#include <string>

#include "game/menus/row_operations.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/scene_parts.hpp"

namespace tarmac {

struct DriveButton;
struct LevelButtons;

class RunnerMenu final : public Behaviour, public RowOperations<RunnerMenu> {
public:
    /// Set when created, from the build settings.
    std::string AdsGameID;
    bool testMode = false;
    /// The interstitial offered before a drive.
    std::string VideoAdID;
    /// The four level-group buttons.
    Handle<SceneObject> ModeSelect;
    Handle<SceneObject> EasyPanel;
    Handle<SceneObject> MediumPanel;
    Handle<SceneObject> HardPanel;
    Handle<SceneObject> LargePanel;
    /// Drive buttons opened by the easy, medium and hard levels.
    Handle<SceneObject> NormalDriveMode;
    /// Drive buttons opened by the large and the city levels.
    Handle<SceneObject> FullOptionDriveMode;
    /// The build index a drive loads. Its start value is scene data; with 0 a drive returns to the garage.
    int LevelSelect = 0;
    Handle<SceneObject> LoadingPanel;
    /// Bound, never played.
    Handle<SoundSource> Click;

    void awake() override;
    void start() override;
    void CloseAllPanels();
    void CloseNormalDriveMode();
    void CloseFullOptionDriveMode();

    static void describe(ClassBuilder<RunnerMenu>& c);

    /// A row of the group-panel table.
    struct GroupOpener;

private:
    friend class RowOperations<RunnerMenu>;
    void apply(const GroupOpener& row);
    /// A level button only opens its drive panel and records the level.
    void apply(const LevelButtons& row, int n);
    void apply(const DriveButton& drive);
};

}  // namespace tarmac
