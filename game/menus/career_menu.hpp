#pragma once
/// The career list of the city-and-career map menu: a button per race level, 4 to 30. The levels up to the
/// furthest one finished (won or lost at the line) are marked from the saved race progress and the next one
/// stands out; each level starts the way the career button starts the first: the interstitial, the loading
/// panel, the level's preset, the load.
#include <array>
#include <string>

#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/ui.hpp"

namespace tarmac {

class CareerMenu final : public Behaviour {
public:
    static constexpr int kFirstLevel = 4, kLastLevel = 30;
    static constexpr int kLevels = kLastLevel - kFirstLevel + 1;

    /// The interstitial offered before a load; set when created, from the set's ad profile.
    std::string VideoAdID;
    /// The menu's first panel, hidden while the list shows.
    Handle<SceneObject> MapPanel;
    Handle<SceneObject> LevelsPanel;
    /// `Level4` .. `Level30`.
    std::array<Handle<MenuButton>, kLevels> Level;
    Handle<SceneObject> LoadingPanel;
    /// "RaceComplete" as it was when the scene started: one past the highest level finished.
    int RacesCompleted = 0;

    void awake() override;
    void start() override;

    void OpenLevels();
    void CloseLevels();
    /// `PlayLevel{n}`.
    void playLevel(int n);

    static void describe(ClassBuilder<CareerMenu>& c);
};

}  // namespace tarmac
