#pragma once
/// The open-world shop: shows the points, sells five cars for points, and makes three map buttons usable
/// while the points reach their thresholds at scene start.
#include <array>

#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/scene_parts.hpp"
#include "host/ui.hpp"

namespace tarmac {

class DravoCoins final : public Behaviour {
public:
    static constexpr int kCars = 5;

    /// The points read at scene start, less what was spent since; points earned elsewhere in the scene do not
    /// reach it.
    int TotalPoints = 0;
    Handle<TextLabel> TotalPointsText;
    /// Lock covers of the shop cars, hidden once bought.
    std::array<Handle<SceneObject>, kCars> CarLocked;
    /// `Car{n}Bought`: the stored bought flags; only 1 counts as bought.
    std::array<int, kCars> CarBoughtFlag{};
    Handle<SoundSource> CarBought;
    Handle<SoundSource> FailedPurchase;
    Handle<MenuButton> JapanCity2;
    Handle<MenuButton> BeachCity;
    Handle<MenuButton> JapanCity1;
    Handle<SceneObject> JapanCity1Locked;
    Handle<SceneObject> JapanCity2Locked;
    Handle<SceneObject> BeachCityLocked;

    void start() override;
    /// `BuyCar{n}`: charges the price whenever the points suffice, even for a car already bought.
    void buyCar(int n);

    static void describe(ClassBuilder<DravoCoins>& c);

private:
    void showPoints();
};

}  // namespace tarmac
