// Fixed-point number text: halves go away from zero, in both directions and at every carry.
#include "game/text/number_format.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tarmac {
namespace {

struct Case {
    float value;
    int decimals;
    const char* text;
};

TEST(FormatFixed, RoundsHalvesAwayFromZero) {
    const Case cases[] = {
        // Even neighbours would keep 0.5 -> 0 and 2.5 -> 2 under round-half-to-even.
        {0.5f, 0, "1"},
        {1.5f, 0, "2"},
        {2.5f, 0, "3"},
        {-0.5f, 0, "-1"},
        {-2.5f, 0, "-3"},
        {9.5f, 0, "10"},
        {99.5f, 0, "100"},
        {0.49f, 0, "0"},
        {0.125f, 2, "0.13"},
        {-0.125f, 2, "-0.13"},
        {0.375f, 2, "0.38"},
        // The float below 2.675 reads as 2.675, and rounds as it reads.
        {2.675f, 2, "2.68"},
        {9.995f, 2, "10.00"},
        {89.999f, 2, "90.00"},
        {10.5f, 2, "10.50"},
        {9.5f, 2, "9.50"},
        {7.0f, 2, "7.00"},
        {1234.0625f, 2, "1234.06"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value;
}

TEST(FormatFixed, ZeroHasNoSign) {
    EXPECT_EQ(formatFixed(-0.4f, 0), "0");
    EXPECT_EQ(formatFixed(-0.0f, 2), "0.00");
    EXPECT_EQ(formatFixed(-0.004f, 2), "0.00");
}

TEST(RoundWhole, AgreesWithTheTextAtEveryHalf) {
    for (int twice = -401; twice <= 401; twice += 2) {
        const float half = static_cast<float>(twice) / 2;
        EXPECT_EQ(std::to_string(roundWhole(half)), formatFixed(half, 0)) << half;
    }
}

}  // namespace
}  // namespace tarmac
