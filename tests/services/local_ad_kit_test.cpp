/*
 * Drives LocalAdKit through a clock that moves only when a test calls advance(), so delays are
 * checked exactly and without sleeping. The two constructor numbers are the wait from initialize()
 * to being initialised and the wait until a placement is ready, first after initialising and then
 * after each show. The tests check state through the kit's queries and the order of calls through
 * its record.
 */
#include "engine/services/local_ad_kit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarmac {
namespace {

std::vector<std::string> texts(const LocalAdKit& kit) {
    std::vector<std::string> lines;
    for (const AdCall& call : kit.calls())
        lines.push_back(call.text());
    return lines;
}

TEST(LocalAdKit, InitialisesOnlyWhenAskedAndAfterItsDelay) {
    LocalAdKit kit({2.0, 3.0});
    // Time that passes before initialize() must not count towards the delay of 2.0.
    kit.advance(10.0);
    EXPECT_FALSE(kit.isInitialized());
    kit.initialize("1234567", false);
    kit.advance(1.5);
    EXPECT_FALSE(kit.isInitialized());
    // Each scene controller initialises again; that must not restart the wait.
    kit.initialize("7654321", false);
    // 1.5 + 0.5 reaches the 2.0 counted from the first call; a restarted wait would stand at 0.5.
    kit.advance(0.5);
    EXPECT_TRUE(kit.isInitialized());
}

TEST(LocalAdKit, PlacementGetsReadyAfterInitialisingAndAgainAfterEachShow) {
    LocalAdKit kit({1.0, 2.0});
    kit.initialize("1234567", true);
    kit.advance(1.0);
    EXPECT_TRUE(kit.isInitialized());
    EXPECT_FALSE(kit.isReady("video"));
    kit.advance(2.0);
    EXPECT_TRUE(kit.isReady("video"));

    kit.show("video");
    EXPECT_TRUE(kit.interstitialShowing());
    EXPECT_EQ(kit.interstitialPlacement(), "video");
    EXPECT_FALSE(kit.isReady("video"));
    // Readiness is kept per placement: showing one leaves the others ready.
    EXPECT_TRUE(kit.isReady("Interstitial_Android"));

    kit.closeInterstitial();
    kit.show("video");
    EXPECT_FALSE(kit.calls().back().result);
    EXPECT_FALSE(kit.interstitialShowing());

    // 1.5 falls short of the ready delay of 2.0, and the next 0.5 completes it.
    kit.advance(1.5);
    EXPECT_FALSE(kit.isReady("video"));
    kit.advance(0.5);
    EXPECT_TRUE(kit.isReady("video"));
}

TEST(LocalAdKit, RecordsEveryCallInOrder) {
    // With no initialising delay, isInitialized gives 1 without any advance().
    LocalAdKit kit({0.0, 5.0});
    kit.showBanner("banner");
    kit.initialize("1234567", true);
    kit.isInitialized();
    kit.isReady("video");
    kit.show("video");
    kit.advance(5.0);
    kit.isReady("video");
    kit.show("video");
    kit.showBanner("banner");
    kit.setBannerPosition(BannerPosition::TopLeft);
    const std::vector<std::string> expected = {
        "showBanner banner -> 0", "initialize 1234567 test=1", "isInitialized -> 1",
        "isReady video -> 0",     "show video -> 0",           "isReady video -> 1",
        "show video -> 1",        "showBanner banner -> 1",    "setBannerPosition TopLeft",
    };
    EXPECT_EQ(texts(kit), expected);
    EXPECT_TRUE(kit.bannerShowing());
    EXPECT_EQ(kit.bannerPlacement(), "banner");
    EXPECT_EQ(kit.bannerPosition(), BannerPosition::TopLeft);
}

TEST(LocalAdKit, HooksOverrideTheDelays) {
    LocalAdKit kit({100.0, 100.0});
    kit.forceInitialized(true);
    EXPECT_TRUE(kit.isInitialized());
    kit.forceReady("video", true);
    EXPECT_TRUE(kit.isReady("video"));
    kit.show("video");
    EXPECT_TRUE(kit.interstitialShowing());
    EXPECT_FALSE(kit.isReady("video"));

    // A forced "not ready" outlasts the delay, while "video", used up by its show, recovers after
    // its 100.
    kit.forceReady("Banner_Android", false);
    kit.advance(1000.0);
    EXPECT_TRUE(kit.isReady("video"));
    EXPECT_FALSE(kit.isReady("Banner_Android"));

    kit.forceInitialized(false);
    EXPECT_FALSE(kit.isInitialized());
    EXPECT_FALSE(kit.isReady("video"));
}

}  // namespace
}  // namespace tarmac
