// The game's own float math: double arithmetic only, rounded once to float, so that every platform computes
// the same bits. This file includes no C math header on purpose: it defines the C library's names below, and
// their declarations differ between C libraries.
#include "host/portable_math.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "host/bit_cast.hpp"

namespace tarmac {
namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Below this size sin, tan and asin round to their argument (the cubic term is under a quarter ulp), which
// also keeps the sign of zero.
constexpr float kTiny = 0x1p-13f;

bool isNaN(float x) {
    return x != x;
}
bool isInf(float x) {
    return x == kInfinity || x == -kInfinity;
}
bool signBit(float x) {
    return (bitCast<std::uint32_t>(x) >> 31) != 0;
}
float absOf(float x) {
    return bitCast<float>(bitCast<std::uint32_t>(x) & 0x7fffffffu);
}
double absOf(double x) {
    return x < 0 ? -x : x;
}
float withSignOf(float magnitude, float sign) {
    return signBit(sign) ? -absOf(magnitude) : absOf(magnitude);
}
/// The nearest integer, ties to even, for |t| < 2^51: adding and removing 1.5 * 2^52 drops the fraction.
double roundToInt(double t) {
    return (t + 0x1.8p52) - 0x1.8p52;
}
/// 2^k for a k that double can hold as a normal number.
double powerOfTwo(int k) {
    return bitCast<double>(std::uint64_t(k + 1023) << 52);
}
/// The square root, correctly rounded by the hardware on every platform.
double squareRoot(double x) {
    return __builtin_sqrt(x);
}

// Bits of 2/pi after the binary point, most significant first: enough for the largest float.
constexpr std::uint32_t kTwoOverPiBits[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599,
                                            0x3C439041, 0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0};

/// The 64 bits of 2/pi from bit `first` on (bit 1 is the first after the binary point).
std::uint64_t twoOverPiWindow(int first) {
    const int word = (first - 1) / 32, shift = (first - 1) % 32;
    const auto at = [](int i) { return std::uint64_t(kTwoOverPiBits[i]); };
    const std::uint64_t high = at(word) << 32 | at(word + 1);
    return shift == 0 ? high : high << shift | at(word + 2) >> (32 - shift);
}

/// `radians` = quadrant * pi/2 + remainder, with |remainder| <= pi/4.
struct Reduced {
    unsigned quadrant;
    double remainder;
};

/// Reduction of any finite float by pi/2, to 2^-62 of a quarter turn: the float's integer mantissa times 128
/// bits of 2/pi, in fixed point. Bits of 2/pi that would only add whole turns are skipped, so the product
/// stays in 128 bits.
Reduced reduce(float radians) {
    __extension__ using U128 = unsigned __int128;
    const std::uint32_t bits = bitCast<std::uint32_t>(absOf(radians));
    const std::uint64_t mantissa = (bits & 0x7fffffu) | 0x800000u;  // |radians| >= pi/4 is normal
    const int exponent = int(bits >> 23) - 150;                     // |radians| = mantissa * 2^exponent
    const int first = exponent - 1 > 1 ? exponent - 1 : 1;
    // mantissa * 2^exponent * (bits first .. first + 127 of 2/pi), in units of 2^-shift quarter turns.
    const U128 product =
        U128(mantissa) * twoOverPiWindow(first) + ((U128(mantissa) * twoOverPiWindow(first + 64)) >> 64);
    const int shift = first + 63 - exponent;
    unsigned quadrant = unsigned(product >> shift) & 3u;
    double fraction = double(product & ((U128(1) << shift) - 1)) * powerOfTwo(-shift);
    if (fraction >= 0.5) {
        fraction -= 1;
        quadrant = (quadrant + 1) & 3u;
    }
    const double remainder = fraction * kHalfPi;
    return signBit(radians) ? Reduced{(4 - quadrant) & 3u, -remainder} : Reduced{quadrant, remainder};
}

/// pi/2 in pieces of 26 bits: times an integer below 2^26 each piece is exact, and the first two subtractions
/// lose nothing, so the remainder keeps double precision however close the argument is to a multiple of pi/2.
constexpr double kHalfPiPieces[] = {0x1.921fb5p+0, 0x1.110b46p-26, 0x1.1a6263p-54, 0x1.8a2e03p-81};
constexpr float kPiecesBelow = 0x1p20f;

Reduced reduceAny(float radians) {
    const float size = absOf(radians);
    if (size < float(kQuarterPi)) return Reduced{0, double(radians)};
    if (size >= kPiecesBelow) return reduce(radians);
    const double turns = roundToInt(double(radians) * (1 / kHalfPi));
    double remainder = radians;
    for (double piece : kHalfPiPieces)
        remainder -= turns * piece;
    return Reduced{unsigned(std::int64_t(turns) & 3), remainder};
}

// Minimax polynomials for |r| <= pi/4, good to about 2^-58.
double sinKernel(double r) {
    const double z = r * r;
    return r + r * z *
                   (-1.66666666666666324348e-01 +
                    z * (8.33333333332248946124e-03 +
                         z * (-1.98412698298579493134e-04 +
                              z * (2.75573137070700676789e-06 +
                                   z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)))));
}

double cosKernel(double r) {
    const double z = r * r;
    return 1.0 - 0.5 * z +
           z * z *
               (4.16666666666666019037e-02 +
                z * (-1.38888888888741095749e-03 +
                     z * (2.48015872894767294178e-05 +
                          z * (-2.75573143513906633035e-07 +
                               z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
}

struct SinCos {
    double sine, cosine;
};

SinCos sinCosOf(float radians) {
    const Reduced reduced = reduceAny(radians);
    const double s = sinKernel(reduced.remainder), c = cosKernel(reduced.remainder);
    switch (reduced.quadrant) {
        case 0:
            return {s, c};
        case 1:
            return {c, -s};
        case 2:
            return {-s, -c};
        default:
            return {-c, s};
    }
}

/// atan(t) for t >= 0: the argument is moved next to one of four known angles, then a polynomial.
double atanOf(double t) {
    static constexpr double kHigh[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                       9.82793723247329054082e-01, 1.57079632679489655800e+00};
    static constexpr double kLow[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                      1.39033110312309984516e-17, 6.12323399573676603587e-17};
    int at = -1;
    if (t >= 39.0 / 16) {
        at = 3;
        t = -1 / t;
    } else if (t >= 19.0 / 16) {
        at = 2;
        t = (t - 1.5) / (1 + 1.5 * t);
    } else if (t >= 11.0 / 16) {
        at = 1;
        t = (t - 1) / (t + 1);
    } else if (t >= 7.0 / 16) {
        at = 0;
        t = (2 * t - 1) / (2 + t);
    }
    const double z = t * t, w = z * z;
    const double even =
        z * (3.33333333333329318027e-01 +
             w * (1.42857142725034663711e-01 +
                  w * (9.09088713343650656196e-02 +
                       w * (6.66107313738753120669e-02 +
                            w * (4.97687799461593236017e-02 + w * 1.62858201153657823623e-02)))));
    const double odd = w * (-1.99999999998764832476e-01 +
                            w * (-1.11111104054623557880e-01 +
                                 w * (-7.69187620504482999495e-02 +
                                      w * (-5.83357013379057348645e-02 + w * -3.65315727442169155270e-02))));
    if (at < 0) return t - t * (even + odd);
    return kHigh[at] - ((t * (even + odd) - kLow[at]) - t);
}

/// log2(x) for a positive finite x: x = m * 2^e with m in [sqrt(1/2), sqrt(2)), and ln(m) = 2 atanh(s) as a
/// series in s = (m - 1) / (m + 1), |s| < 0.172.
double log2Of(float x) {
    const std::uint64_t bits = bitCast<std::uint64_t>(double(x));
    int exponent = int(bits >> 52) - 1023;
    double m = bitCast<double>((bits & 0xfffffffffffffull) | 0x3ff0000000000000ull);
    if (m > 0x1.6a09e667f3bcdp+0) {
        m *= 0.5;
        ++exponent;
    }
    // 2 / (2k + 1) for k = 0 .. 12, divided by ln 2.
    static constexpr auto kTerms = [] {
        std::array<double, 13> terms{};
        for (std::size_t k = 0; k < terms.size(); ++k)
            terms[k] = 2.0 / double(2 * k + 1) / kLn2;
        return terms;
    }();
    const double s = (m - 1) / (m + 1), z = s * s;
    double series = kTerms.back();
    for (std::size_t k = kTerms.size() - 1; k-- > 0;)
        series = kTerms[k] + z * series;
    return exponent + s * series;
}

/// 2^t for -151 < t < 129: 2^round(t) times a Taylor series of e^(fraction * ln 2).
double exp2Of(double t) {
    const double whole = roundToInt(t);
    // 1 / n! for n = 0 .. 14.
    static constexpr auto kTerms = [] {
        std::array<double, 15> terms{1};
        for (std::size_t n = 1; n < terms.size(); ++n)
            terms[n] = terms[n - 1] / double(n);
        return terms;
    }();
    const double g = (t - whole) * kLn2;
    double series = kTerms.back();
    for (std::size_t n = kTerms.size() - 1; n-- > 0;)
        series = kTerms[n] + g * series;
    return series * powerOfTwo(int(whole));
}

/// Whether a finite y is an integer, and an odd one.
struct IntegerKind {
    bool integer, odd;
};

IntegerKind integerKind(float y) {
    const float size = absOf(y);
    if (size >= 0x1p24f) return {true, false};
    const double whole = roundToInt(size);
    return {whole == size, whole == size && (std::int64_t(whole) & 1) != 0};
}

}  // namespace

float portableSin(float radians) noexcept {
    if (absOf(radians) < kTiny) return radians;
    if (isNaN(radians) || isInf(radians)) return kNaN;
    return float(sinCosOf(radians).sine);
}

float portableCos(float radians) noexcept {
    if (isNaN(radians) || isInf(radians)) return kNaN;
    return float(sinCosOf(radians).cosine);
}

float portableTan(float radians) noexcept {
    if (absOf(radians) < kTiny) return radians;
    if (isNaN(radians) || isInf(radians)) return kNaN;
    const SinCos both = sinCosOf(radians);
    return float(both.sine / both.cosine);
}

void portableSinCos(float radians, float& sine, float& cosine) noexcept {
    if (isNaN(radians) || isInf(radians)) {
        sine = cosine = kNaN;
        return;
    }
    const SinCos both = sinCosOf(radians);
    sine = absOf(radians) < kTiny ? radians : float(both.sine);
    cosine = float(both.cosine);
}

float portableAtan2(float y, float x) noexcept {
    if (isNaN(x) || isNaN(y)) return x + y;
    if (y == 0) return signBit(x) ? withSignOf(float(kPi), y) : y;
    if (x == 0) return withSignOf(float(kHalfPi), y);
    if (isInf(x)) {
        if (isInf(y)) return withSignOf(float(x > 0 ? kQuarterPi : 3 * kQuarterPi), y);
        return withSignOf(x > 0 ? 0.0f : float(kPi), y);
    }
    if (isInf(y)) return withSignOf(float(kHalfPi), y);
    const double angle = atanOf(absOf(double(y) / double(x)));
    return withSignOf(float(x > 0 ? angle : kPi - angle), y);
}

float portableAsin(float x) noexcept {
    if (absOf(x) < kTiny) return x;
    if (!(absOf(x) <= 1)) return kNaN;
    const double cosine = squareRoot((1.0 - x) * (1.0 + x));
    return cosine == 0 ? withSignOf(float(kHalfPi), x) : withSignOf(float(atanOf(absOf(x) / cosine)), x);
}

float portableAcos(float x) noexcept {
    if (!(absOf(x) <= 1)) return kNaN;
    if (x == 0) return float(kHalfPi);
    const double sine = squareRoot((1.0 - x) * (1.0 + x));
    const double angle = atanOf(sine / absOf(double(x)));
    return float(x > 0 ? angle : kPi - angle);
}

float portablePow(float x, float y) noexcept {
    if (y == 0 || x == 1) return 1;
    if (isNaN(x) || isNaN(y)) return x + y;
    if (isInf(y)) {
        if (x == -1) return 1;
        return (absOf(x) < 1) == (y < 0) ? kInfinity : 0.0f;
    }
    const IntegerKind kind = integerKind(y);
    const bool negate = signBit(x) && kind.odd;
    if (x == 0 || isInf(x)) {
        const float size = (x == 0) == (y < 0) ? kInfinity : 0.0f;
        return negate ? -size : size;
    }
    if (x < 0 && !kind.integer) return kNaN;
    const double exponent = double(y) * log2Of(absOf(x));
    // Out of float's range the answer is an infinity or zero; at the top, the halfway point past the largest
    // float already rounds up to infinity.
    const double value = exponent >= 129 ? 0x1p129 : exponent <= -151 ? 0.0 : exp2Of(exponent);
    const float size = value >= 0x1.ffffffp127 ? kInfinity : float(value);
    return negate ? -size : size;
}

}  // namespace tarmac

// In place of the C library's float functions, for every library in the program that calls them (Bullet
// above all), so that the physics steps to the same bits on every platform. Natively the executable's
// definitions come before libm's for the shared libraries; in the web build they come before musl's.
extern "C" {
float sinf(float x) {
    return tarmac::portableSin(x);
}
float cosf(float x) {
    return tarmac::portableCos(x);
}
float tanf(float x) {
    return tarmac::portableTan(x);
}
void sincosf(float x, float* sine, float* cosine) {
    tarmac::portableSinCos(x, *sine, *cosine);
}
float asinf(float x) {
    return tarmac::portableAsin(x);
}
float acosf(float x) {
    return tarmac::portableAcos(x);
}
float atan2f(float y, float x) {
    return tarmac::portableAtan2(y, x);
}
float powf(float x, float y) {
    return tarmac::portablePow(x, y);
}
}
