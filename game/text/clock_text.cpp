/*
 * Rounds once, then splits by 60, so 59.5 s becomes 60 and reads "1:00".
 */
#include "game/text/clock_text.hpp"

#include "game/text/number_format.hpp"

namespace tarmac {

ClockText clockText(float elapsed) {
    const long total = roundWhole(elapsed);
    const long seconds = total % 60;
    return {std::to_string(total / 60), seconds < 10 ? ":0" : ":", std::to_string(seconds)};
}

}  // namespace tarmac
