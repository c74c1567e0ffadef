#pragma once
/// Floating-point text in and out, as std::to_chars and std::from_chars write and read it. Standard libraries
/// without the floating-point forms (the web build's libc++) get the portable version below, which gives the
/// same text; every caller goes through these so that saves, traces and hashes read the same on each
/// platform.
#include <charconv>
#include <type_traits>

namespace tarmac {

/// The shortest text that reads back as `value`, fixed or scientific, whichever is shorter ("0.1", "1e+20").
std::to_chars_result floatToChars(char* first, char* last, double value);
std::to_chars_result floatToChars(char* first, char* last, float value);
/// The same shortest digits, always in fixed notation ("1234.0625"); whole numbers exact, with every digit.
std::to_chars_result floatToCharsFixed(char* first, char* last, float value);
/// Reads a number in the general format: an optional '-', digits with an optional point and exponent, "inf"
/// or "nan". No leading '+' or space. A value out of range leaves `value` as it was.
std::from_chars_result floatFromChars(const char* first, const char* last, double& value);
std::from_chars_result floatFromChars(const char* first, const char* last, float& value);

/// The portable version, built on printf and strtod; compiled everywhere so that it is tested against the
/// standard one where that exists.
namespace portable {
std::to_chars_result floatToChars(char* first, char* last, double value);
std::to_chars_result floatToChars(char* first, char* last, float value);
std::to_chars_result floatToCharsFixed(char* first, char* last, float value);
std::from_chars_result floatFromChars(const char* first, const char* last, double& value);
std::from_chars_result floatFromChars(const char* first, const char* last, float& value);
}  // namespace portable

}  // namespace tarmac

namespace tarmac {

/// std::from_chars for any number type, the floating-point ones through floatFromChars.
template <class T>
std::from_chars_result numberFromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>)
        return floatFromChars(first, last, value);
    else
        return std::from_chars(first, last, value);
}

}  // namespace tarmac
