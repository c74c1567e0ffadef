/*
 * Decides whether a value read from the engine meets an expectation, and formats values for
 * messages and dumps. Matching first reduces a list of alternatives to single comparisons, then
 * compares as text, as an ordered bound or as lists of parsed numbers. The number parser is shared
 * by matching and display, so both agree on what counts as numeric.
 */
#include "engine/scenario/value_match.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "host/float_chars.hpp"

namespace tarmac {

namespace {

// All or nothing: one bad word, or text with no words at all, gives nullopt. Runs of spaces are
// skipped, but other whitespace is not a separator.
std::optional<std::vector<double>> numbers(std::string_view text) {
    std::vector<double> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        double value = 0;
        auto [ptr, ec] = floatFromChars(text.data() + i, text.data() + end, value);
        // The pointer check rejects words parsed only in part, such as "12abc"; the last check
        // rejects infinities and NaN.
        if (ec != std::errc{} || ptr != text.data() + end || !std::isfinite(value)) return std::nullopt;
        out.push_back(value);
        i = end;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

bool numbersMatch(const std::vector<double>& want, const std::vector<double>& got, double tolerance,
                  bool angles) {
    if (want.size() != got.size()) return false;
    for (std::size_t i = 0; i < want.size(); ++i) {
        double d = std::fabs(want[i] - got[i]);
        if (angles) {
            // Takes the shorter way round the circle: 359.99 against 0 differs by 359.99, which
            // becomes 0.01. The fmod drops whole turns first, so 725 against 0 gives 5.
            d = std::fmod(d, 360.0);
            d = std::fmin(d, 360.0 - d);
        }
        // Negated so that a NaN difference counts as a mismatch.
        if (!(d <= tolerance)) return false;
    }
    return true;
}

/// "OP NUMBER" against a number read.
bool orderedMatch(const Expected& expected, std::string_view actual) {
    std::string_view want = expected.text;
    auto space = want.find(' ');
    if (space == std::string_view::npos) return false;
    std::string_view op = want.substr(0, space);
    // For "<= 10" the operator is "<=" and the bound is parsed from "10"; both sides must be
    // exactly one number.
    auto bound = numbers(want.substr(space + 1));
    auto got = numbers(actual);
    if (!bound || !got || bound->size() != 1 || got->size() != 1) return false;
    double a = got->front(), b = bound->front();
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">=") return a >= b;
    if (op == ">") return a > b;
    // Only equality uses the tolerance; an unknown operator never matches.
    return op == "=" && std::fabs(a - b) <= expected.tolerance;
}

}  // namespace

bool valueMatches(const Expected& expected, std::string_view actual) {
    if (!expected.oneOf.empty()) {
        Expected single = expected;
        // Emptying the list in the copy ends the recursion after one level, while comparison and
        // tolerance carry over to each alternative.
        single.oneOf.clear();
        for (const std::string& alternative : expected.oneOf) {
            single.text = alternative;
            if (valueMatches(single, actual)) return true;
        }
        return false;
    }
    if (expected.comparison == Comparison::Text) return actual == expected.text;
    if (expected.comparison == Comparison::Ordered) return orderedMatch(expected, actual);
    auto want = numbers(expected.text);
    auto got = numbers(actual);
    // Auto falls back to exact text when either side is not numeric or the counts differ;
    // otherwise "500" matches "500.0".
    if (expected.comparison == Comparison::Auto && (!want || !got || want->size() != got->size()))
        return actual == expected.text;
    return want && got &&
           numbersMatch(*want, *got, expected.tolerance, expected.comparison == Comparison::Angles);
}

std::string showValue(const Expected& expected, std::string_view value) {
    bool numeric = expected.comparison == Comparison::Numbers || expected.comparison == Comparison::Angles ||
                   expected.comparison == Comparison::Ordered ||
                   (expected.comparison == Comparison::Auto && numbers(value) && numbers(expected.text));
    return numeric ? std::string(value) : quoteText(value);
}

std::string formatFloat(float value) {
    // -0 (from angle wrapping, say) reads as 0.
    if (value == 0) value = 0;
    char buf[32];
    auto [end, ec] = floatToChars(buf, buf + sizeof buf, value);
    return ec == std::errc{} ? std::string(buf, end) : std::string("nan");
}

std::string formatNumber(double value) {
    char buf[32];
    auto [end, ec] = floatToChars(buf, buf + sizeof buf, value);
    return ec == std::errc{} ? std::string(buf, end) : std::string("nan");
}

std::string quoteText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace tarmac
