#include "game/text/number_format.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarmac {

std::string formatFixed(double value, int decimals) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    decimals = std::clamp(decimals, 0, 17);
    const double scale = std::pow(10.0, decimals);
    // printf rounds exact halves to even; rounding the scaled value first takes them away from zero.
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = 0;  // no "-0"
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buffer) return buffer;
    std::string out(static_cast<std::size_t>(n), '\0');
    std::snprintf(out.data(), out.size() + 1, "%.*f", decimals, rounded);
    return out;
}

std::string clockText(float elapsed) {
    const int minutes = static_cast<int>(elapsed) / 60;
    const float rest = std::fmod(elapsed, 60.0f);
    return std::to_string(minutes) + (rest > 9.5f ? ":" : ":0") + formatFixed(rest, 0);
}

}  // namespace tarmac
