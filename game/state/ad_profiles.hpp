#pragma once
/// The ad service setup of each set of menus and scene controllers: its game identifier (a build setting),
/// its test-mode flag and its two placements.
#include <array>
#include <string>
#include <string_view>

#include "host/host.hpp"

namespace tarmac {

struct AdProfile {
    /// The key in content/settings.json that holds the set's 7-digit game identifier.
    std::string_view gameIdSetting;
    bool testMode;
    /// The interstitial offered before every load.
    std::string_view video;
    std::string_view banner;
};

/// In the order of `SceneSet`.
inline constexpr std::array<AdProfile, 3> kAdProfiles{{
    {"ads.openWorldGameId", false, "video", "banner"},
    {"ads.cityCareerGameId", true, "Interstitial_Android", "Banner_Android"},
    {"ads.highwayGameId", false, "Interstitial_Android", "Banner_Android"},
}};

constexpr const AdProfile& adProfile(SceneSet set) {
    return kAdProfiles[static_cast<std::size_t>(set)];
}

/// What a menu or controller of `set` sets when it is created: `AdsGameID`, `testMode`, `VideoAdID`, and
/// `BannerAdID` for the classes that show a banner.
template <class B>
void takeAdProfile(B& behaviour, SceneSet set) {
    const AdProfile& profile = adProfile(set);
    behaviour.AdsGameID = std::string(behaviour.host().setting(profile.gameIdSetting));
    behaviour.testMode = profile.testMode;
    behaviour.VideoAdID = std::string(profile.video);
    if constexpr (requires { behaviour.BannerAdID; }) behaviour.BannerAdID = std::string(profile.banner);
}

}  // namespace tarmac
