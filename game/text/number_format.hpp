#pragma once
/// Numbers shown as text with a fixed count of decimals: the formats "f0" and "0" (no decimals) and "F2"
/// (two).
#include <string>

namespace tarmac {

/// `value` with `decimals` digits after the point, rounded to nearest with halves away from zero.
///
/// The value is rounded as it reads in its shortest decimal form, so 2.675f gives "2.68" and 9.5f gives "10",
/// as a player reading the number would expect. A result that rounds to zero has no minus sign.
std::string formatFixed(float value, int decimals);

/// The whole number that "f0" shows for `value`, for code that goes on counting with it (the race clocks).
long roundWhole(float value);

}  // namespace tarmac
