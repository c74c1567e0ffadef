#pragma once
/// How an expected value from a scenario matches the value read from the engine.
#include <string>
#include <string_view>

#include "engine/scenario/scenario.hpp"

namespace tarmac {

/// True when `actual` satisfies `expected` under its comparison: exact text, or the same count of
/// space-separated numbers each within the tolerance (angles modulo 360).
bool valueMatches(const Expected& expected, std::string_view actual);

/// A value as shown in a message: quoted with escapes for text comparisons, plain for numbers.
std::string showValue(const Expected& expected, std::string_view value);

/// Shortest text that reads back as the same float: positions, angles, intensities.
std::string formatFloat(float value);

/// Shortest text that reads back as the same double.
std::string formatNumber(double value);

/// `text` in double quotes, with `"` and `\` escaped as in scenario files.
std::string quoteText(std::string_view text);

}  // namespace tarmac
