#pragma once
/// The garage: the coin label, the garage-start counter and first-start grant, the graphics mark, and the
/// choice of one of 37 cars.
#include <array>

#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/scene_parts.hpp"
#include "host/ui.hpp"

namespace tarmac {

class MenuController final : public Behaviour {
public:
    static constexpr int kCars = 37;

    Handle<TextLabel> TotalCoin;
    int CoinPoints = 0;
    Handle<SceneObject> MediumGraphic;
    Handle<SceneObject> LowGraphic;
    Handle<SoundSource> NextSound;
    std::array<Handle<SceneObject>, kCars> Car;
    std::array<Handle<SceneObject>, kCars> CarBTNS;
    Handle<SceneObject> LoadingPanel;
    int GameCounter = 0;

    void start() override;
    /// `Car{n}Select`: shows car n alone and records it for the sets that can show it.
    void carSelect(int n);
    void OpenMoreGames() {}
    /// Opens the maker's store page (the "moreGamesUrl" setting) in the system browser.
    void OpenMirellGames();

    static void describe(ClassBuilder<MenuController>& c);

private:
    void showCar(int n);
    void hideAllCars();
};

}  // namespace tarmac
