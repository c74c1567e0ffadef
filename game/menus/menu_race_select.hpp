#pragma once
/// The four handling-mode buttons of the city-and-career map menu: each writes its preset and loads city 1,
/// city 2 or the test ground, as `MapController`'s flags say, and the career button, which loads the first
/// race level. It also initialises the set's ad service.
#include <string>

#include "game/menus/row_operations.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"

namespace tarmac {

struct DriveButton;

class MenuRaceSelect final : public Behaviour, public RowOperations<MenuRaceSelect> {
public:
    /// Set when created, from the build settings.
    std::string AdsGameID;
    bool testMode = false;
    /// The interstitial offered before a load.
    std::string VideoAdID;
    Handle<SceneObject> LoadingPanel;

    void awake() override;
    void start() override;

    /// The career button: offers the interstitial, shows `LoadingPanel`, writes the career's preset and loads
    /// the first race level.
    void StartCareer();

    static void describe(ClassBuilder<MenuRaceSelect>& c);

private:
    friend class RowOperations<MenuRaceSelect>;
    void apply(const DriveButton& mode);
};

}  // namespace tarmac
