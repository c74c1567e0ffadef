#include "game/highway/on_car_damage.hpp"

#include <cstdint>
#include <limits>

#include "game/state/cross_scene_state.hpp"
#include "game/state/saved_keys.hpp"
#include "game/text/clock_text.hpp"
#include "host/host.hpp"

namespace tarmac {

namespace {
using C = OnCarDamage;

/// Truncates toward zero; a position beyond the integer range reads as the nearest end rather than as
/// undefined behaviour.
int truncated(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

/// 32-bit sums wrap, as the stored records do, instead of overflowing.
int wrapped(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

std::string km(int distance) {
    return std::to_string(distance) + " km";
}
}  // namespace

void OnCarDamage::describe(ClassBuilder<OnCarDamage>& c) {
    c.field("CarHealthUI1", &C::CarHealthUI1);
    c.field("CarHealthUI2", &C::CarHealthUI2);
    c.field("CarHealthUI3", &C::CarHealthUI3);
    c.field("CarHealth", &C::CarHealth);
    c.field("LosePanel", &C::LosePanel);
    c.field("DistanceCovered", &C::DistanceCovered);
    c.field("DistanceText", &C::DistanceText);
    c.field("startTime", &C::startTime);
    c.field("timerText", &C::timerText);
    c.field("FinaltimerText", &C::FinaltimerText);
    c.field("FinalDistance", &C::FinalDistance);
    c.field("FinalTime", &C::FinalTime);
    c.field("BestDistanceText", &C::BestDistanceText);
    c.field("BestDistance", &C::BestDistance);
    c.field("TotalDistanceText", &C::TotalDistanceText);
    c.field("TotalDistance", &C::TotalDistance);
}

void OnCarDamage::start() {
    Host& h = host();
    startTime = h.time();
    CarHealth = kStartHealth;
    DistanceCovered = 0;
    BestDistance = h.prefs().getInt(keys::BestDistance);
    TotalDistance = h.prefs().getInt(keys::TotalDistance);
    CarHealthUI1->setActive(true);
    CarHealthUI2->setActive(true);
    CarHealthUI3->setActive(true);
    LosePanel->setActive(false);
}

void OnCarDamage::update() {
    const Vec3 p = object().position();
    const int z = truncated(p.z);
    crossState(host()).OnCarDamage.ThisCarPos = z;
    DistanceCovered = wrapped(std::int64_t{kStartZ} - z);
    DistanceText->setText(std::to_string(DistanceCovered));
    FinaltimerText = clockText(host().time() - startTime).withLeadingZero();
    timerText->setText(FinaltimerText);
    // The fall shows the panel only: no texts, no records, and the marks stay.
    if (p.y < kFallY) LosePanel->setActive(true);
}

void OnCarDamage::onCollision(SceneObject& /*other*/) {
    CarHealth = wrapped(std::int64_t{CarHealth} - kDamagePerHit);
    if (CarHealth > 2) return;
    CarHealthUI3->setActive(false);
    if (CarHealth > 1) return;
    CarHealthUI2->setActive(false);
    if (CarHealth != 0) return;
    endRun();
}

void OnCarDamage::endRun() {
    CarHealthUI1->setActive(false);
    LosePanel->setActive(true);
    FinalDistance->setText(km(DistanceCovered));
    FinalTime->setText(FinaltimerText);
    PrefsStore& store = host().prefs();
    // A tie is not a new best; the best in memory stays as read at the start.
    if (BestDistance < DistanceCovered) {
        store.setInt(keys::BestDistance, DistanceCovered);
        BestDistanceText->setText(km(DistanceCovered));
    } else {
        BestDistanceText->setText(km(BestDistance));
    }
    TotalDistance = wrapped(std::int64_t{TotalDistance} + DistanceCovered);
    store.setInt(keys::TotalDistance, TotalDistance);
    TotalDistanceText->setText(km(TotalDistance));
}

}  // namespace tarmac
