/*
 * Checks how an expected value is compared with the text of an actual one, and how floats and
 * strings are written as text. A table drives valueMatches through its comparison kinds, with a
 * tolerance for each row, and a separate test covers formatFloat and quoteText.
 */
#include "engine/scenario/value_match.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/param_name.hpp"

namespace tarmac {
namespace {

struct MatchCase {
    const char* expected;
    Comparison comparison;
    // The largest difference still accepted for numbers. Text ignores it: "500" and "500.0" differ
    // even with 1.
    double tolerance;
    const char* actual;
    bool matches;
};

class ValueMatch : public testing::TestWithParam<MatchCase> {};

void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.expected) << " against " << testing::PrintToString(c.actual);
}

TEST_P(ValueMatch, ComparesAsItsKindSays) {
    const MatchCase& c = GetParam();
    Expected e;
    e.text = c.expected;
    e.comparison = c.comparison;
    e.tolerance = c.tolerance;
    EXPECT_EQ(valueMatches(e, c.actual), c.matches) << c.expected << " vs " << c.actual;
}

using C = Comparison;

// Angles are compared around the circle: 359.9995 is 0.0005 from 0 and so within 1e-3, and -270
// equals 90 after a full turn. The 2000000000 row needs double precision, because a float can't
// tell it from 2000000001. Auto falls back to comparing text where a value isn't a finite number,
// so "nan" matches "nan", while Numbers refuses even equal infinities.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueMatch,
    testing::Values(
        MatchCase{"500", C::Text, 0, "500", true}, MatchCase{"500", C::Text, 1, "500.0", false},
        MatchCase{"a b", C::Text, 0, "a  b", false},
        MatchCase{"1 2 3", C::Numbers, 1e-4, "1.00005 2 3", true},
        MatchCase{"1 2 3", C::Numbers, 1e-4, "1.001 2 3", false},
        MatchCase{"1 2 3", C::Numbers, 1e-4, "1 2", false},
        MatchCase{"1 2", C::Numbers, 1e-4, "1 2 3", false}, MatchCase{"5", C::Numbers, 0, "five", false},
        // A float read as a double is within the default tolerance, not within ~0.
        MatchCase{"0.1", C::Numbers, 1e-4, "0.10000000149011612", true},
        MatchCase{"0.1", C::Numbers, 0, "0.10000000149011612", false},
        MatchCase{"2000000000", C::Numbers, 1e-4, "2000000001", false},
        MatchCase{"0 0 0", C::Angles, 1e-3, "359.9995 0.0001 360", true},
        MatchCase{"0 90 0", C::Angles, 1e-3, "0 -270 0", true},
        MatchCase{"0 90 0", C::Angles, 1e-3, "0 270 0", false},
        MatchCase{"12.5", C::Auto, 0.01, "12.504", true}, MatchCase{"12.5", C::Auto, 0.01, "12.6", false},
        MatchCase{"true", C::Auto, 0, "true", true}, MatchCase{"null", C::Auto, 0, "UI/Count", false},
        MatchCase{"1 2", C::Auto, 0, "1 2 x", false}, MatchCase{"", C::Auto, 0, "", true},
        MatchCase{"nan", C::Auto, 0, "nan", true}, MatchCase{"inf", C::Numbers, 1, "inf", false},
        MatchCase{"> 30", C::Ordered, 0, "30.5", true}, MatchCase{"> 30", C::Ordered, 0, "30", false},
        MatchCase{">= 30", C::Ordered, 0, "30", true}, MatchCase{"< 0.5", C::Ordered, 0, "-3", true},
        MatchCase{"<= 0.5", C::Ordered, 0, "0.6", false}, MatchCase{"= 0", C::Ordered, 0.5, "-0.4", true},
        MatchCase{"= 0", C::Ordered, 0.5, "0.6", false}, MatchCase{"> 1", C::Ordered, 0, "nan", false},
        MatchCase{"> 1", C::Ordered, 0, "fast", false}),
    [](const auto& p) {
        // The outcome is part of the name because 0.1 is compared with the same text twice, once
        // within the tolerance and once outside it.
        const MatchCase& c = p.param;
        return test::paramName(std::string(c.expected) + " vs " + c.actual +
                               (c.matches ? " matches" : " differs"));
    });

TEST(ValueText, FloatsAndQuotes) {
    EXPECT_EQ(formatFloat(0.1f), "0.1");
    EXPECT_EQ(formatFloat(-2.5f), "-2.5");
    EXPECT_EQ(formatFloat(1e20f), "1e+20");
    // Negative zero loses its sign, so the two zeros print alike.
    EXPECT_EQ(formatFloat(-0.0f), "0");
    // Quotes and backslashes each gain a backslash, the same escapes the scenario parser accepts
    // inside quotes.
    EXPECT_EQ(quoteText("say \"hi\" \\o/"), "\"say \\\"hi\\\" \\\\o/\"");
}

}  // namespace
}  // namespace tarmac
