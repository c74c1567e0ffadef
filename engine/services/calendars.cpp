/*
 * Reads the current UTC day from the system clock as text, and checks that a given text names a
 * real day.
 */
#include "engine/services/calendars.hpp"

#include <chrono>
#include <cstdio>

namespace tarmac {

std::string SystemCalendar::utcDate() const {
    using namespace std::chrono;
    // Flooring to whole days drops the time of day, which the conversion to year, month and day
    // requires.
    const year_month_day day{floor<days>(system_clock::now())};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

bool isCalendarDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    auto number = [&](std::size_t from, std::size_t count) {
        int n = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            // A non-digit yields -1, which the range check below turns into a rejection.
            if (text[i] < '0' || text[i] > '9') return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (y < 1970 || m < 1 || d < 1) return false;
    const std::chrono::year_month_day day{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    // Applies month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not.
    return day.ok();
}

}  // namespace tarmac
