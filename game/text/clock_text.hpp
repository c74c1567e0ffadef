#pragma once
/// The race clock text, minutes and seconds: "1:05" for 65.2 s, "01:05" with the leading "0".
#include <string>

namespace tarmac {

struct ClockText {
    std::string minutes;
    /// ":" before two-digit seconds, ":0" before one digit.
    std::string separator;
    std::string seconds;

    std::string text() const { return minutes + separator + seconds; }
    /// With the "0" that most clocks put in front ("01:05"); minutes past 9 read "010:00".
    std::string withLeadingZero() const { return "0" + text(); }
};

/// The clock of `elapsed` seconds (0 or more).
///
/// The time is rounded to whole seconds, halves away from zero, before it is split into minutes and seconds.
/// Rounding the seconds alone would read 59.5 s as "0:60" and exactly 9.5 s as "0:010".
ClockText clockText(float elapsed);

}  // namespace tarmac
