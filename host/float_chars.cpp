/*
 * Turns floats and doubles into text and back, by the standard library or by printf and strtod. On
 * the portable path, writing finds the shortest digits and an exponent, lays them out as fixed or
 * scientific text, and copies the result into the caller's range. Reading first marks where the
 * number ends by its own grammar, and only that span is converted. A library macro decides at
 * compile time which path the functions outside `portable` take.
 */
#include "host/float_chars.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace tarmac {

namespace portable {
namespace {

/// Decimal digits "d1d2..." and exponent e such that the value is d1.d2... x 10^e.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Float text goes through strtof so that it is rounded once, straight to float, and not first to
// double.
template <class T>
T readBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

/// The fewest significant digits that read back as the same value (finite, non-zero, positive).
template <class T>
Decimal shortestDigits(T value) {
    char buf[64];
    // Ends at the latest at max_digits10 (9 for float, 17 for double), which is enough for any
    // value to read back. 1234.0625f stops at 8 digits with "1.2340625e+03": digits "12340625",
    // exponent 3.
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        if (readBack<T>(buf) == value) break;
    }
    Decimal out;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p != '.') out.digits += *p;
    out.exponent = std::atoi(p + 1);
    return out;
}

/// A whole number is written with all its digits, exact ("100000002004087734272" for the float 1e20), as the
/// standard library does; any other value with its shortest digits.
std::string fixedText(const Decimal& d, double value) {
    const int count = static_cast<int>(d.digits.size());
    // 0.00123 has digits "123" and exponent -3, so two zeros follow the point.
    if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    // No digit falls after the point: 1500 has digits "15" and exponent 3. The largest double has
    // 309 digits, so the buffer holds any whole number.
    if (count - 1 <= d.exponent) {
        char exact[400];
        std::snprintf(exact, sizeof exact, "%.0f", value);
        return exact;
    }
    // Exponent 3 puts four digits before the point: "12340625" becomes "1234.0625".
    return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

std::string scientificText(const Decimal& d) {
    std::string out = d.digits.substr(0, 1);
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return out + exponent;
}

// All or nothing: a range too short gets no characters. No terminating null is written, so callers
// must use the returned end.
std::to_chars_result put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

enum class Layout { Shortest, Fixed };

template <class T>
std::to_chars_result toChars(char* first, char* last, T value, Layout layout) {
    // signbit also sees the sign of negative zero, which a comparison with 0 would miss; it gives
    // "-0".
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return put(first, last, sign + "nan");
    if (std::isinf(value)) return put(first, last, sign + "inf");
    // Zero must leave here, because shortestDigits needs a non-zero value.
    if (value == 0) return put(first, last, sign + "0");
    const Decimal d = shortestDigits(std::fabs(value));
    std::string fixed = fixedText(d, static_cast<double>(std::fabs(value)));
    if (layout == Layout::Fixed) return put(first, last, sign + fixed);
    std::string scientific = scientificText(d);
    // Fixed wins a tie: 10000 stays "10000" against "1e+04", while 100000 becomes "1e+05".
    return put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// `word` must be lower-case letters: setting bit 0x20 folds 'I' to 'i' before the comparison.
bool startsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++p, ++word)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

/// Where the longest number that from_chars would accept at `p` ends, or `p` when there is none.
const char* numberEnd(const char* p, const char* last) {
    const char* start = p;
    if (p != last && *p == '-') ++p;
    // The long word is tried first; otherwise "infinity" would end after "inf".
    if (startsWithNoCase(p, last, "infinity")) return p + 8;
    if (startsWithNoCase(p, last, "inf")) return p + 3;
    if (startsWithNoCase(p, last, "nan")) {
        p += 3;
        const char* q = p;
        if (q != last && *q == '(') {
            for (++q;
                 q != last && (isDigit(*q) || std::isalpha(static_cast<unsigned char>(*q)) || *q == '_');)
                ++q;
            // The bracketed part counts only when closed: "nan(1)" is taken whole, "nan(1" ends
            // after "nan".
            if (q != last && *q == ')') return q + 1;
        }
        return p;
    }
    const char* digits = p;
    while (p != last && isDigit(*p))
        ++p;
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && isDigit(*p))
            ++p;
        any = any || p != fraction;
    }
    // One digit on either side of the point is enough, so "5." and ".5" pass, but "-" and "." do
    // not.
    if (!any) return start;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* exponent = q;
        while (q != last && isDigit(*q))
            ++q;
        // An exponent without digits is left unread: "1e+" ends after "1".
        if (q != exponent) p = q;
    }
    return p;
}

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    const char* end = numberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // The copy gives strtod the terminating null it needs and hides what follows the number.
    // "0x10" is thus read as 0, ending before the 'x', and not as hexadecimal.
    std::string text(first, end);
    // strtod sets errno on a range error but never clears it, so an old ERANGE would be mistaken
    // for a new one.
    errno = 0;
    char* stop = nullptr;
    T parsed;
    if constexpr (std::is_same_v<T, float>)
        parsed = std::strtof(text.c_str(), &stop);
    else
        parsed = std::strtod(text.c_str(), &stop);
    // The word "inf" also parses to infinity but sets no ERANGE, so it is accepted.
    if (errno == ERANGE && std::isinf(parsed)) return {end, std::errc::result_out_of_range};
    // A tiny result that is not zero is kept even when ERANGE is set; "1e-400" ends as zero and is
    // refused.
    if (errno == ERANGE && parsed == 0) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc{}};
}

}  // namespace

std::to_chars_result floatToChars(char* first, char* last, double value) {
    return toChars(first, last, value, Layout::Shortest);
}
// Float needs its own overload: widened to double, 0.1f would read "0.10000000149011612".
std::to_chars_result floatToChars(char* first, char* last, float value) {
    return toChars(first, last, value, Layout::Shortest);
}
std::to_chars_result floatToCharsFixed(char* first, char* last, float value) {
    return toChars(first, last, value, Layout::Fixed);
}
std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
    return fromChars(first, last, value);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
    return fromChars(first, last, value);
}

}  // namespace portable

// The standard forms where the library has them: libstdc++ and newer libc++ announce them with this macro.
#if defined(__cpp_lib_to_chars)
std::to_chars_result floatToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result floatToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
// Without a precision argument the fixed format keeps the shortest digits, so 9.5f gives "9.5".
std::to_chars_result floatToCharsFixed(char* first, char* last, float value) {
    return std::to_chars(first, last, value, std::chars_format::fixed);
}
std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
#else
std::to_chars_result floatToChars(char* first, char* last, double value) {
    return portable::floatToChars(first, last, value);
}
std::to_chars_result floatToChars(char* first, char* last, float value) {
    return portable::floatToChars(first, last, value);
}
std::to_chars_result floatToCharsFixed(char* first, char* last, float value) {
    return portable::floatToCharsFixed(first, last, value);
}
std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
    return portable::floatFromChars(first, last, value);
}
// Parses directly as float; on failure `value` is untouched, so a caller can preset a default.
std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
    return portable::floatFromChars(first, last, value);
}
#endif

}  // namespace tarmac
