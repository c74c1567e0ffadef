#include "game/race/pickups.hpp"

#include <string>

#include "game/state/cross_scene_state.hpp"
#include "game/state/saved_keys.hpp"

namespace tarmac {

void CoinCollect::describe(ClassBuilder<CoinCollect>& c) {
    c.field("CoinAudio", &CoinCollect::CoinAudio);
    c.field("CoinOBJ", &CoinCollect::CoinOBJ);
    c.field("CoinPoints", &CoinCollect::CoinPoints);
    c.field("TotalCoin", &CoinCollect::TotalCoin);
}

void CoinCollect::start() {
    crossState(host()).CoinCollect.CoinsCollected = 0;
    CoinPoints = host().prefs().getInt(keys::Coins);
    TotalCoin->setText(std::to_string(CoinPoints));
}

void CoinCollect::onTriggerEnter(SceneObject&) {
    // Read again: the other coins of the scene have added to it since.
    CoinPoints = host().prefs().getInt(keys::Coins);
    CoinAudio->play();
    CoinPoints += kCoinValue;
    ++crossState(host()).CoinCollect.CoinsCollected;
    host().prefs().setInt(keys::Coins, CoinPoints);
    TotalCoin->setText(std::to_string(CoinPoints));
    CoinOBJ->setActive(false);
}

void OnDamage::describe(ClassBuilder<OnDamage>& c) {
    c.field("CurrentMoney", &OnDamage::CurrentMoney);
    c.field("CarDamage", &OnDamage::CarDamage);
}

void OnDamage::start() {
    CurrentMoney = host().prefs().getInt(keys::points);
}

void OnDamage::onCollision(SceneObject&) {
    // Off the value saved now: the open-world drift counter and the shop change "points" too, and a copy kept
    // from the scene start would undo their changes.
    CurrentMoney = host().prefs().getInt(keys::points) - kCollisionCost;
    host().prefs().setInt(keys::points, CurrentMoney);
    CarDamage->play();
}

void OnCollider::describe(ClassBuilder<OnCollider>& c) {
    c.field("TakeRidepanel", &OnCollider::TakeRidepanel);
    c.field("StopNumber", &OnCollider::StopNumber);
}

void OnCollider::onTriggerEnter(SceneObject&) {
    TakeRidepanel->setActive(true);
    crossState(host()).OnCollider.StopNumber4script = StopNumber;
}

// Any leaving hides the panel, even while another object is still inside.
void OnCollider::onTriggerExit(SceneObject&) {
    TakeRidepanel->setActive(false);
}

void FallOffMap::describe(ClassBuilder<FallOffMap>& c) {
    c.field("Car1", &FallOffMap::Car1);
    c.field("LostPanel", &FallOffMap::LostPanel);
}

void FallOffMap::update() {
    if (Car1->position().y < kFloor) LostPanel->setActive(true);
}

}  // namespace tarmac
