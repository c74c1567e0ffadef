// Fixed-point text and the clock text built on it.
#include "game/text/number_format.hpp"

#include <gtest/gtest.h>

namespace tarmac {
namespace {

struct Fixed {
    double value;
    int decimals;
    const char* text;
};

TEST(FormatFixed, RoundsHalvesAwayFromZero) {
    for (Fixed c :
         {Fixed{0.5, 0, "1"}, Fixed{1.5, 0, "2"}, Fixed{2.5, 0, "3"}, Fixed{-2.5, 0, "-3"},
          Fixed{9.4, 0, "9"}, Fixed{9.6, 0, "10"}, Fixed{0.125, 2, "0.13"}, Fixed{-0.125, 2, "-0.13"},
          Fixed{3, 2, "3.00"}, Fixed{1234.5678, 2, "1234.57"}, Fixed{-0.4, 0, "0"}, Fixed{-0.001, 2, "0.00"},
          Fixed{59.5, 0, "60"}, Fixed{2147483647.5, 0, "2147483648"}}) {
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
    }
}

TEST(ClockText, MinutesThenSecondsWithAZeroBeforeSmallSeconds) {
    struct Case {
        float elapsed;
        const char* text;
    };
    for (Case c :
         {Case{0, "0:00"}, Case{5.2f, "0:05"}, Case{9.4f, "0:09"}, Case{9.5f, "0:010"}, Case{9.6f, "0:10"},
          Case{59.6f, "0:60"}, Case{60.2f, "1:00"}, Case{65.2f, "1:05"}, Case{720, "12:00"}}) {
        EXPECT_EQ(clockText(c.elapsed), c.text) << c.elapsed;
    }
}

}  // namespace
}  // namespace tarmac
