#include "frontend/ui/ad_card.hpp"

#include <cmath>

namespace tarmac::frontend {

void AdCard::frame(LocalAdKit& ads, double realSeconds) {
    if (!ads.interstitialShowing()) {
        showing_ = false;
        return;
    }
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

int AdCard::secondsLeft() const {
    // Less than a microsecond over a whole second is rounding in the frame times, not a second more.
    return showing_ ? static_cast<int>(std::ceil(left_ - 1e-6)) : 0;
}

}  // namespace tarmac::frontend
