/*
 * Runs the countdown of a full-screen advertisement and lays out its card. frame follows the kit's
 * state and closes the card at zero, while the static screen method draws from the values it is
 * given.
 */
#include "frontend/ui/ad_card.hpp"

#include <cmath>
#include <string>

namespace tarmac::frontend {

void AdCard::frame(LocalAdKit& ads, double realSeconds) {
    // Also resets after a card closed early, so the next one gets a full count.
    if (!ads.interstitialShowing()) {
        showing_ = false;
        return;
    }
    // The frame that first sees the card is not charged against its count.
    if (!showing_) {
        showing_ = true;
        left_ = kSeconds;
        return;
    }
    left_ -= realSeconds;
    if (left_ <= 0) {
        ads.closeInterstitial();
        showing_ = false;
    }
}

OverlayScreen AdCard::screen(Vec2 size, const std::string& placement, int secondsLeft) {
    OverlayScreen out;
    float s = uiScale(size);
    const ScreenRect r = out.panel = cardRect(size);
    out.texts.push_back({{r.x, r.y + 40 * s, r.w, 60 * s}, "Advertisement", 44});
    out.texts.push_back({{r.x, r.y + 120 * s, r.w, 40 * s}, placement, 26});
    if (secondsLeft > 0)
        out.texts.push_back({{r.x, r.y + 200 * s, r.w, 40 * s},
                             "The game waits.  Closes in " + std::to_string(secondsLeft),
                             26});
    out.buttons.push_back({1, closeRect(size), "Close"});
    return out;
}

// With 4.2 seconds left it shows 5, and with 4.0000001 it shows 4.
int AdCard::secondsLeft() const {
    // Less than a microsecond over a whole second is rounding in the frame times, not a second more.
    return showing_ ? static_cast<int>(std::ceil(left_ - 1e-6)) : 0;
}

}  // namespace tarmac::frontend
