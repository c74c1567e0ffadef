#pragma once
/// The ad kit as a local simulation: no network, no real advertisements, every call recorded.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/services.hpp"

namespace tarmac {

/// In real seconds, so advertisements get ready while the game is paused, as with a real kit.
struct AdKitDelays {
    /// From `initialize()` to initialised.
    double initSeconds;
    /// From initialised, and from each show, until a placement is ready.
    double readySeconds;
};

enum class AdCallKind { Initialize, IsInitialized, IsReady, Show, ShowBanner, SetBannerPosition };

struct AdCall {
    AdCallKind kind;
    /// "1234567 test=1" for Initialize, the placement for IsReady, Show and ShowBanner, "TopLeft" for the
    /// banner position, empty for IsInitialized.
    std::string argument;
    /// The answer of IsInitialized and IsReady; for Show and ShowBanner whether something was shown; true for
    /// the others.
    bool result;

    /// One line such as "initialize 1234567 test=1", "isReady video -> 0" or "show video -> 1".
    std::string text() const;
};

class LocalAdKit final : public AdKit {
public:
    explicit LocalAdKit(AdKitDelays delays) : delays_(delays) {}

    /// A second call while initialising or initialised is recorded and changes nothing.
    void initialize(std::string_view gameId, bool testMode) override;
    bool isInitialized() const override;
    bool isReady(std::string_view placement) const override;
    /// Shows the interstitial if the placement is ready; a placement that is not ready is recorded and shows
    /// nothing.
    void show(std::string_view placement) override;
    /// Shows the banner once the kit is initialised; before that it is recorded and shows nothing.
    void showBanner(std::string_view placement) override;
    void setBannerPosition(BannerPosition position) override;

    /// Called by the engine once per frame with the frame's unscaled duration.
    void advance(double realSeconds);

    /// Initialised from now on (placements then get ready after the usual delay), or back to never
    /// initialised.
    void forceInitialized(bool initialized);
    /// Ready now, until its next show; or not ready until forced ready again.
    void forceReady(std::string_view placement, bool ready);

    const std::vector<AdCall>& calls() const { return calls_; }
    /// For long runs that read the calls as they go.
    void clearCalls() { calls_.clear(); }

    bool interstitialShowing() const { return interstitialShowing_; }
    const std::string& interstitialPlacement() const { return interstitialPlacement_; }
    /// The player closed the full-screen card.
    void closeInterstitial() { interstitialShowing_ = false; }

    bool bannerShowing() const { return bannerShowing_; }
    const std::string& bannerPlacement() const { return bannerPlacement_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }

private:
    struct PlacementState {
        /// Real time from which the placement is ready, once the kit is initialised.
        double readyAt;
        bool forcedReady;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };

    bool initialized() const { return initializedAt_ && now_ >= *initializedAt_; }
    bool ready(std::string_view placement) const;
    PlacementState& state(std::string_view placement);
    void record(AdCallKind kind, std::string argument, bool result) const {
        calls_.push_back({kind, std::move(argument), result});
    }

    AdKitDelays delays_;
    /// Real seconds advanced so far.
    double now_ = 0.0;
    /// Real time at which initialisation completes (or completed); empty before `initialize()`.
    std::optional<double> initializedAt_;
    /// Placements that have been shown or forced; the others follow the initialisation alone.
    std::unordered_map<std::string, PlacementState, NameHash, std::equal_to<>> placements_;
    /// Queries are const in the interface, and they are recorded too.
    mutable std::vector<AdCall> calls_;
    bool interstitialShowing_ = false;
    std::string interstitialPlacement_;
    bool bannerShowing_ = false;
    std::string bannerPlacement_;
    BannerPosition bannerPosition_ = BannerPosition::TopLeft;
};

}  // namespace tarmac
