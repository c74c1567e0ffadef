/*
 * Checks number formatting and parsing in two forms: the one this build picks and the portable
 * one. Tables of expected text run through both forms, so a difference between them shows up as a
 * failed row. Separate tests cover non-finite values, a short buffer, where reading stops, and a
 * round trip from value to text and back.
 */
#include "host/float_chars.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tarmac {
namespace {

// Formats into a local buffer and builds the string from the returned end pointer, as no
// terminator is written. The longest text expected here, the largest float in fixed form, has 39
// digits and fits in 64. A failure becomes "<error>", so it shows up as a plain text mismatch.
template <class T, class F>
std::string write(F f, T value) {
    char buf[64];
    auto [end, ec] = f(buf, buf + sizeof buf, value);
    return ec == std::errc{} ? std::string(buf, end) : std::string("<error>");
}

// The form this build uses and the portable one, which the standard library's results check where it has
// them.
constexpr auto kChosen = [](char* first, char* last, auto value) { return floatToChars(first, last, value); };
// A generic lambda can be passed to write as one object, and the call inside it is resolved once
// the value's type, float or double, is known.
constexpr auto kPortable = [](char* first, char* last, auto value) {
    return portable::floatToChars(first, last, value);
};

// The shorter form wins: 0.0001 takes six characters in fixed form and 1e-04 takes five, while 100
// takes three against five for 1e+02.
struct TextCase {
    double value;
    const char* shortest;
};

// Saves, traces and scene hashes carry this text, so the portable form must write exactly what the standard
// one writes: shortest digits, fixed unless scientific is shorter, two exponent digits at least.
constexpr TextCase kDoubles[] = {
    {0.0, "0"},
    {-0.0, "-0"},
    {0.1, "0.1"},
    {1.0, "1"},
    {-2.5, "-2.5"},
    {100.0, "100"},
    {1e20, "1e+20"},
    {123456789012.0, "123456789012"},
    {1e-7, "1e-07"},
    {0.0001, "1e-04"},
    {1.5e-5, "1.5e-05"},
    {3.0e100, "3e+100"},
    {1.0 / 3, "0.3333333333333333"},
    {5e-324, "5e-324"},
    {1e15, "1e+15"},
    {1234567.0, "1234567"},
};

TEST(FloatChars, WritesDoublesAsTheStandardLibraryDoes) {
    for (const TextCase& c : kDoubles) {
        EXPECT_EQ(write(kChosen, c.value), c.shortest) << c.shortest;
        EXPECT_EQ(write(kPortable, c.value), c.shortest) << c.shortest;
    }
}

// The two texts differ once scientific is shorter. Fixed form writes a large whole number exactly,
// so 1e20f shows the value the float really holds, 100000002004087734272, whereas 1e-6f keeps its
// shortest digits and becomes 0.000001.
struct FloatCase {
    float value;
    const char* shortest;
    const char* fixed;
};

constexpr FloatCase kFloats[] = {
    {0.1f, "0.1", "0.1"},
    {9.5f, "9.5", "9.5"},
    {1234.0625f, "1234.0625", "1234.0625"},
    {1e20f, "1e+20", "100000002004087734272"},
    {3.4028235e38f, "3.4028235e+38", "340282346638528859811704183484516925440"},
    {1e-6f, "1e-06", "0.000001"},
    {-7.25f, "-7.25", "-7.25"},
    {16777216.f, "16777216", "16777216"},
};

TEST(FloatChars, WritesFloatsShortestAndFixed) {
    for (const FloatCase& c : kFloats) {
        EXPECT_EQ(write(kChosen, c.value), c.shortest) << c.shortest;
        EXPECT_EQ(write(kPortable, c.value), c.shortest) << c.shortest;
        // The fixed writers are tested with float alone, so they are passed by name without a
        // wrapper.
        EXPECT_EQ(write(floatToCharsFixed, c.value), c.fixed) << c.fixed;
        EXPECT_EQ(write(portable::floatToCharsFixed, c.value), c.fixed) << c.fixed;
    }
}

TEST(FloatChars, NonFiniteValuesAndTooSmallABuffer) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(write(kPortable, inf), "inf");
    EXPECT_EQ(write(kPortable, -inf), "-inf");
    EXPECT_EQ(write(kPortable, std::numeric_limits<double>::quiet_NaN()), "nan");
    // 0.125 needs five characters and the buffer has three, so the writer must report the error
    // rather than cut the text short.
    char small[3];
    EXPECT_EQ(portable::floatToChars(small, small + sizeof small, 0.125).ec, std::errc::value_too_large);
}

// An exponent counts only with digits after it, so "2e+" reads as 2 and uses one character.
// "1e400" is well formed, so all five characters are used although the value doesn't fit. Invalid
// text uses none, and both kinds of failure leave the value at 7.
struct ReadCase {
    const char* text;
    std::errc error;
    std::size_t used;  // characters read
    double value;
};

// What from_chars accepts in the general format, and where it stops.
constexpr ReadCase kReads[] = {
    {"1.5", std::errc{}, 3, 1.5},
    {"-0.25x", std::errc{}, 5, -0.25},
    {"2e3", std::errc{}, 3, 2000},
    {"2e", std::errc{}, 1, 2},
    {"2e+", std::errc{}, 1, 2},
    {".5", std::errc{}, 2, 0.5},
    {"5.", std::errc{}, 2, 5},
    {"0x10", std::errc{}, 1, 0},
    {"1e400", std::errc::result_out_of_range, 5, 7},
    {"+1", std::errc::invalid_argument, 0, 7},
    {" 1", std::errc::invalid_argument, 0, 7},
    {"", std::errc::invalid_argument, 0, 7},
    {"-", std::errc::invalid_argument, 0, 7},
    {".", std::errc::invalid_argument, 0, 7},
    {"abc", std::errc::invalid_argument, 0, 7},
};

TEST(FloatChars, ReadsAsTheStandardLibraryDoes) {
    using Read = std::from_chars_result (*)(const char*, const char*, double&);
    // The casts pick the double overload and give both functions one type, which the braced list
    // needs.
    for (Read read : {static_cast<Read>(floatFromChars), static_cast<Read>(portable::floatFromChars)}) {
        for (const ReadCase& c : kReads) {
            // The reader takes a begin and end pointer, so the string's size sets the limit, and
            // the empty text becomes an empty range.
            const std::string text = c.text;
            double value = 7;  // an unread or out-of-range number leaves this
            auto [ptr, ec] = read(text.data(), text.data() + text.size(), value);
            EXPECT_EQ(ec, c.error) << '"' << c.text << '"';
            EXPECT_EQ(static_cast<std::size_t>(ptr - text.data()), c.used) << '"' << c.text << '"';
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        }
    }
    // Covers the float overload and a signed infinity. The sign is checked separately, since isinf
    // accepts both.
    float f = 0;
    const std::string inf = "-inf";
    EXPECT_EQ(portable::floatFromChars(inf.data(), inf.data() + inf.size(), f).ec, std::errc{});
    EXPECT_TRUE(std::isinf(f) && f < 0);
}

// Every text written reads back as the same value, over a sweep of magnitudes.
TEST(FloatChars, WrittenTextReadsBackExactly) {
    // Multiplying by 7.3 gives about 70 values with varied digits. The bounds also lie within the
    // normal range of float, so the cast below neither overflows nor drops to zero.
    for (double v = 1e-30; v < 1e30; v *= 7.3) {
        const std::string text = write(kPortable, v);
        double back = 0;
        portable::floatFromChars(text.data(), text.data() + text.size(), back);
        // Compared without a tolerance, because the shortest text must still identify exactly one
        // value. A read that failed would leave back at 0, which v never is.
        EXPECT_EQ(back, v) << text;
        const float f = static_cast<float>(v);
        // The float is written as a float: its shortest text has fewer digits than the same value
        // written as a double, so it needs its own round trip.
        const std::string ftext = write(kPortable, f);
        float fback = 0;
        portable::floatFromChars(ftext.data(), ftext.data() + ftext.size(), fback);
        EXPECT_EQ(fback, f) << ftext;
    }
}

}  // namespace
}  // namespace tarmac
