#include "game/text/number_format.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "host/float_chars.hpp"

namespace tarmac {

std::string formatFixed(float value, int decimals) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");

    // The shortest digits that read back as this float, in plain fixed notation ("9.5", "1234.0625").
    char buf[64];
    auto [end, ec] = floatToCharsFixed(buf, buf + sizeof buf, std::fabs(value));
    if (ec != std::errc{}) return "0";
    std::string digits(buf, end);
    std::size_t point = digits.find('.');
    std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);

    // Round half away from zero on the decimal digits: the magnitude rounds up when the first dropped digit
    // is 5 or more.
    bool roundUp = fraction.size() > static_cast<std::size_t>(decimals) && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    std::string kept = whole + fraction;
    if (roundUp) {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }

    std::string out = kept.substr(0, kept.size() - decimals);
    if (decimals > 0) out += "." + kept.substr(kept.size() - decimals);
    bool zero = kept.find_first_not_of('0') == std::string::npos;
    return value < 0 && !zero ? "-" + out : out;
}

long roundWhole(float value) {
    // Halves away from zero, like formatFixed: a float whose shortest form ends in ".5" is exactly a half.
    return std::lround(value);
}

}  // namespace tarmac
