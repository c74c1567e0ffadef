#pragma once
/// The calendars a launch can take its date from: the system clock's UTC day, or a day fixed in advance.
#include <string>
#include <string_view>

#include "host/services.hpp"

namespace tarmac {

/// Today in UTC, from the system clock.
class SystemCalendar final : public Calendar {
public:
    std::string utcDate() const override;
};

/// Always the same day: for tests, scenarios and playbacks, which must never depend on when they run.
class FixedCalendar final : public Calendar {
public:
    explicit FixedCalendar(std::string date) : date_(std::move(date)) {}
    std::string utcDate() const override { return date_; }

private:
    std::string date_;
};

/// Whether `text` is a real day written "YYYY-MM-DD" (year 1970 to 9999, the month's own number of days).
bool isCalendarDate(std::string_view text);

}  // namespace tarmac
