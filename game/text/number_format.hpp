#pragma once
/// Numbers shown as text: fixed-point with a given count of decimals ("f0", "F2", "0"), rounding to the
/// nearest with halves away from zero.
#include <string>

namespace tarmac {

/// `value` with exactly `decimals` digits after the point (0 to 17; none and no point for 0). A result that
/// rounds to zero shows no minus sign.
std::string formatFixed(double value, int decimals);

/// A clock for `elapsed` seconds: whole minutes, then ":" and the rounded seconds, with a "0" before seconds
/// of 9.5 and less ("1:05", "0:010" at exactly 9.5, "12:00"). Race and run clocks put their own prefix on it.
std::string clockText(float elapsed);

}  // namespace tarmac
