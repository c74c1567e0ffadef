// The race clock text, at the roundings that decide a digit and a separator.
#include "game/text/clock_text.hpp"

#include <gtest/gtest.h>

namespace tarmac {
namespace {

struct Case {
    float elapsed;
    const char* padded;
    const char* plain;
};

TEST(ClockText, MinutesAndSeconds) {
    const Case cases[] = {
        {0.0f, "00:00", "0:00"},
        {9.4f, "00:09", "0:09"},
        {9.6f, "00:10", "0:10"},
        {65.2f, "01:05", "1:05"},
        {69.4f, "01:09", "1:09"},
        {90.0f, "01:30", "1:30"},
        // A half second rounds up into the next second, and so into the next minute.
        {9.5f, "00:10", "0:10"},
        {59.4f, "00:59", "0:59"},
        {59.5f, "01:00", "1:00"},
        {59.9f, "01:00", "1:00"},
        {119.5f, "02:00", "2:00"},
        // The leading "0" stays in front of two-digit minutes.
        {605.0f, "010:05", "10:05"},
    };
    for (const Case& c : cases) {
        const ClockText clock = clockText(c.elapsed);
        EXPECT_EQ(clock.withLeadingZero(), c.padded) << c.elapsed;
        EXPECT_EQ(clock.text(), c.plain) << c.elapsed;
    }
}

TEST(ClockText, PartsKeepTheSeparatorApart) {
    const ClockText clock = clockText(65.2f);
    EXPECT_EQ(clock.minutes, "1");
    EXPECT_EQ(clock.separator, ":0");
    EXPECT_EQ(clock.seconds, "5");
}

}  // namespace
}  // namespace tarmac
