#pragma once
/// The open-world map menu: a map's panel of spawn points, or one of two highways, then a drive button that
/// writes its preset and loads every scene whose record is set. It also initialises the set's ad service.
#include <string>

#include "game/menus/row_operations.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"

namespace tarmac {

struct DriveButton;
struct HighwayScene;

class DravoMapControl final : public Behaviour, public RowOperations<DravoMapControl> {
public:
    /// Set when created, from the build settings.
    std::string AdsGameID;
    bool testMode = false;
    /// The interstitial offered before a load.
    std::string VideoAdID;
    /// Spawn-point buttons of the `BeachCity` map.
    Handle<SceneObject> City1Panel;
    Handle<SceneObject> StuntCityPanel;
    Handle<SceneObject> JapanCity1Panel;
    Handle<SceneObject> JapanCity2Panel;
    Handle<SceneObject> QVRcityPanel;
    Handle<SceneObject> TestGroundPanel;
    /// The map buttons.
    Handle<SceneObject> MapSelection;
    /// The four drive buttons.
    Handle<SceneObject> DriveMode;
    /// 0 no highway, 1 the night highway, 2 the Kamaja highway; 0 at scene start.
    int HighwaySelect = 0;
    Handle<SceneObject> LoadingPanel;

    void awake() override;
    void start() override;
    /// Back to the map buttons; clears every map record but keeps `HighwaySelect`.
    void CloseAllMapPanels();
    /// Clears `HighwaySelect` but keeps the map records.
    void CloseDriveSelect();

    static void describe(ClassBuilder<DravoMapControl>& c);

    /// Rows of the map-panel and spawn-choice tables.
    struct PanelOpener;
    struct SpawnChoices;

private:
    friend class RowOperations<DravoMapControl>;
    void apply(const PanelOpener& row);
    /// Spawn point n of a map; no other record changes.
    void apply(const SpawnChoices& row, int n);
    void apply(const HighwayScene& row);
    void apply(const DriveButton& drive);
    void clearMapRecords();
};

}  // namespace tarmac
