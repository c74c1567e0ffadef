#include "host/portable_math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace tarmac {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMin = std::numeric_limits<float>::denorm_min();
constexpr float kMax = std::numeric_limits<float>::max();

/// The distance from the exact result, in units of the float spacing there. The references are the C
/// library's double functions, which the game's float ones must round to within about half a unit.
double ulpsFrom(float got, double exact) {
    const double size = std::fabs(exact);
    const double spacing = size < 0x1p-126 ? 0x1p-149 : std::ldexp(1.0, std::ilogb(size) - 23);
    return std::fabs(double(got) - exact) / spacing;
}

bool sameBits(float a, float b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

/// NaN for NaN, the same infinity or signed zero, and otherwise the nearest float but for a hair.
bool roundsFrom(float got, double exact) {
    if (std::isnan(exact)) return std::isnan(got);
    if (std::fabs(exact) >= 0x1.ffffffp127) return std::isinf(got) && (got > 0) == (exact > 0);
    if (exact == 0) return got == 0 && std::signbit(got) == std::signbit(exact);
    return ulpsFrom(got, exact) <= 0.501;
}

bool sameResult(float a, float b) {
    return sameBits(a, b) || (std::isnan(a) && std::isnan(b));
}

/// Arguments that reach every branch: zeros, subnormals, the edges of both argument reductions, big angles.
std::vector<float> notableArguments() {
    std::vector<float> values = {
        0.0f,       kMin,  1e-30f,     0x1p-14f,       0x1p-13f, 0.1f,       0.5f,        0.7853981f,
        0.7853982f, 1.0f,  1.5707963f, 1.5707964f,     2.0f,     3.1415927f, 4.712389f,   10.0f,
        100.0f,     1e4f,  12345.678f, 0x1.fffffep19f, 0x1p20f,  1e8f,       16367173.0f, 0x1.99bc5cp+27f,
        1e20f,      1e30f, kMax,       kInf,           kNaN};
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(-values[i]);
    return values;
}

/// Floats spread over every exponent (every bit pattern is as likely), then more of them over [-8, 8].
std::vector<float> sweptArguments() {
    std::vector<float> values;
    std::uint32_t state = 12345;
    const auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t bits = next();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) values.push_back(value);
        values.push_back(float(next()) * 0x1p-28f - 8.0f);
    }
    return values;
}

struct OneArgument {
    const char* name;
    float (*ours)(float) noexcept;
    double (*exact)(double);
};

const OneArgument kOneArgument[] = {
    {"sin", portableSin, [](double x) { return std::sin(x); }},
    {"cos", portableCos, [](double x) { return std::cos(x); }},
    {"tan", portableTan, [](double x) { return std::tan(x); }},
    {"asin", portableAsin, [](double x) { return std::asin(x); }},
    {"acos", portableAcos, [](double x) { return std::acos(x); }},
};

TEST(PortableMath, OneArgumentFunctionsRoundTheExactValue) {
    std::vector<float> arguments = notableArguments();
    const std::vector<float> swept = sweptArguments();
    arguments.insert(arguments.end(), swept.begin(), swept.end());
    // The inverse functions see the swept values folded into their domain as well.
    for (float value : swept)
        arguments.push_back(std::fmod(value, 1.0f));
    for (const OneArgument& function : kOneArgument) {
        for (float x : arguments) {
            const float got = function.ours(x);
            const double exact = function.exact(double(x));
            if (!roundsFrom(got, exact)) {
                ADD_FAILURE() << std::hexfloat << function.name << "(" << x << ") = " << got << ", exact "
                              << exact;
                break;
            }
        }
    }
}

TEST(PortableMath, SinCosGivesBothFromOneReduction) {
    for (float x : notableArguments()) {
        float sine = 0, cosine = 0;
        portableSinCos(x, sine, cosine);
        EXPECT_TRUE(sameResult(sine, portableSin(x))) << x;
        EXPECT_TRUE(sameResult(cosine, portableCos(x))) << x;
    }
}

using TwoArgument = float (*)(float, float) noexcept;

bool checkPair(const char* name, TwoArgument ours, double (*exact)(double, double), float a, float b) {
    const float got = ours(a, b);
    const double want = exact(double(a), double(b));
    if (roundsFrom(got, want)) return true;
    ADD_FAILURE() << std::hexfloat << name << "(" << a << ", " << b << ") = " << got << ", exact " << want;
    return false;
}

double exactAtan2(double y, double x) {
    return std::atan2(y, x);
}
double exactPow(double x, double y) {
    return std::pow(x, y);
}

/// Pairs in which either side is a zero, a unit, an integer of either parity, a fraction, an infinity or NaN:
/// the C library's rules for atan2 and pow are all in these crossings.
TEST(PortableMath, TwoArgumentFunctionsFollowTheCLibraryRules) {
    const float special[] = {0.0f,  -0.0f,   1.0f,         -1.0f, 0.5f,  -0.5f,  2.0f,
                             -2.0f, 3.0f,    -3.0f,        2.5f,  -2.5f, 1e-30f, 1e30f,
                             kMin,  0x1p24f, -0x1p24f + 1, kMax,  kInf,  -kInf,  kNaN};
    for (float a : special) {
        for (float b : special) {
            checkPair("atan2", portableAtan2, exactAtan2, a, b);
            checkPair("pow", portablePow, exactPow, a, b);
        }
    }
}

TEST(PortableMath, TwoArgumentFunctionsRoundTheExactValue) {
    const std::vector<float> swept = sweptArguments();
    for (std::size_t i = 0; i + 1 < swept.size(); i += 2) {
        const float a = swept[i], b = swept[i + 1];
        if (!checkPair("atan2", portableAtan2, exactAtan2, a, b)) break;
        // Positive bases with exponents of every size, the way damping and gear ratios use pow.
        if (!checkPair("pow", portablePow, exactPow, std::fabs(a), std::fmod(b, 40.0f))) break;
    }
}

}  // namespace
}  // namespace tarmac
