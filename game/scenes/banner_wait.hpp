#pragma once
/// The banner wait of the controllers that show a banner (`ShowBannerWhenInitialized`).
#include "host/component.hpp"
#include "host/host.hpp"
#include "host/routine.hpp"

namespace tarmac {

/// Polls every half second of scaled game time, with no limit, until the ad service is initialised; then
/// shows the controller's `BannerAdID` at the top left. It ends with the controller.
template <class B>
Routine showBannerWhenInitialized(B& controller) {
    AdKit& ads = controller.host().ads();
    while (!ads.isInitialized())
        co_await WaitSeconds{0.5f};
    ads.showBanner(controller.BannerAdID);
    ads.setBannerPosition(BannerPosition::TopLeft);
}

}  // namespace tarmac
