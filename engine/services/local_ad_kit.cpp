/*
 * Simulates an ad kit on a clock that only advance() moves. No timers run: ready() works out each
 * answer from stored times when asked. initialize() sets the time the kit completes, and show()
 * sets when its placement is next ready. Calls of the AdKit interface leave a record, while
 * advancing and forcing leave none.
 */
#include "engine/services/local_ad_kit.hpp"

#include <algorithm>
#include <limits>

namespace tarmac {
namespace {

const char* kindName(AdCallKind kind) {
    switch (kind) {
        case AdCallKind::Initialize:
            return "initialize";
        case AdCallKind::IsInitialized:
            return "isInitialized";
        case AdCallKind::IsReady:
            return "isReady";
        case AdCallKind::Show:
            return "show";
        case AdCallKind::ShowBanner:
            return "showBanner";
        case AdCallKind::SetBannerPosition:
            return "setBannerPosition";
    }
    return "?";
}

bool hasResult(AdCallKind kind) {
    return kind != AdCallKind::Initialize && kind != AdCallKind::SetBannerPosition;
}

const char* positionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft:
            return "TopLeft";
    }
    return "?";
}

}  // namespace

std::string AdCall::text() const {
    std::string line = kindName(kind);
    if (!argument.empty()) line += " " + argument;
    if (hasResult(kind)) line += result ? " -> 1" : " -> 0";
    return line;
}

void LocalAdKit::initialize(std::string_view gameId, bool testMode) {
    record(AdCallKind::Initialize, std::string(gameId) + (testMode ? " test=1" : " test=0"), true);
    // Only the first call sets the time, so a repeat cannot delay completion: with 2 seconds of
    // delay, calls at 5 and 6 still complete at 7.
    if (!initializedAt_) initializedAt_ = now_ + delays_.initSeconds;
}

bool LocalAdKit::isInitialized() const {
    const bool result = initialized();
    record(AdCallKind::IsInitialized, {}, result);
    return result;
}

bool LocalAdKit::isReady(std::string_view placement) const {
    const bool result = ready(placement);
    record(AdCallKind::IsReady, std::string(placement), result);
    return result;
}

void LocalAdKit::show(std::string_view placement) {
    // Asks ready() rather than isReady(), which would add a second record for one call.
    const bool shown = ready(placement);
    record(AdCallKind::Show, std::string(placement), shown);
    if (!shown) return;
    interstitialShowing_ = true;
    interstitialPlacement_ = placement;
    // Replaces the whole state, so a forced readiness ends here. The wait runs from the show, not
    // from closing the card.
    state(placement) = {now_ + delays_.readySeconds, false};
}

void LocalAdKit::showBanner(std::string_view placement) {
    const bool shown = initialized();
    record(AdCallKind::ShowBanner, std::string(placement), shown);
    if (!shown) return;
    bannerShowing_ = true;
    bannerPlacement_ = placement;
}

void LocalAdKit::setBannerPosition(BannerPosition position) {
    record(AdCallKind::SetBannerPosition, positionName(position), true);
    bannerPosition_ = position;
}

void LocalAdKit::advance(double realSeconds) {
    now_ += realSeconds;
}

void LocalAdKit::forceInitialized(bool initialized) {
    if (!initialized) {
        initializedAt_.reset();
    } else if (!this->initialized()) {
        // Brings a pending completion forward to now. A completed one keeps its time, or loaded
        // placements would start waiting again.
        initializedAt_ = now_;
    }
}

void LocalAdKit::forceReady(std::string_view placement, bool ready) {
    // No clock reading reaches infinity, and show() cannot replace it because it needs a ready
    // placement first.
    state(placement) = {ready ? now_ : std::numeric_limits<double>::infinity(), ready};
}

bool LocalAdKit::ready(std::string_view placement) const {
    const auto found = placements_.find(placement);
    // Checked before initialisation, so a forced placement can be shown even if initialize() was
    // never called.
    if (found != placements_.end() && found->second.forcedReady) return true;
    if (!initialized()) return false;
    const double loadedAt = *initializedAt_ + delays_.readySeconds;
    // The later time wins. Initialised at 2 with a 3 second delay, a placement loads at 5; shown
    // at 10, it is ready again at 13.
    const double readyAt = found != placements_.end() ? std::max(found->second.readyAt, loadedAt) : loadedAt;
    return now_ >= readyAt;
}

LocalAdKit::PlacementState& LocalAdKit::state(std::string_view placement) {
    // A lookup by view builds no string; one is made only when the placement is new.
    auto found = placements_.find(placement);
    if (found == placements_.end())
        found = placements_.emplace(std::string(placement), PlacementState{}).first;
    return found->second;
}

}  // namespace tarmac
