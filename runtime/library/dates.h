#pragma once
// Date values: a Double of days since 30 December 1899, the time of day as the fraction.
#include "locale.h"
#include "types.h"

#include <string>
#include <string_view>

namespace rt::inline library {

// The date value of a time of day: (hours * 3600 + minutes * 60 + seconds) / 86400.
DateValue timeSerial(int hours, int minutes, int seconds);

// Adding two date values adds the Doubles.
inline DateValue addDates(DateValue a, DateValue b) {
    return a + b;
}

// The date value of a civil date at midnight.
DateValue dateSerial(int year, int month, int day);

// Format with "hh:mm:ss": hour 00-23, minutes and seconds of the value's time of day taken
// to the nearest whole second, each two digits; whole days are dropped. A value that is not
// finite, or lies beyond the range of dates, throws OverflowError.
std::string formatHhMmSs(DateValue value);

// A date value as a caption shows it: no whole days -> a time of day (0, midnight,
// included); whole days and no fraction -> a short date; both -> date, a blank, time.
std::string dateToText(DateValue value, const Locale& locale);

// A date value in a Locale pattern, taken to the nearest whole second. Throws OverflowError
// as formatHhMmSs does.
std::string formatDateValue(DateValue value, std::string_view pattern);

// The time of day of a value (the fraction) and the date at midnight (the whole days).
// A negative value carries its time as a positive fraction: -1.25 is day -1 at 06:00.
DateValue timeOfDay(DateValue value);
DateValue dateOnly(DateValue value);

// Where "now" comes from: the real clock reads the system's local time, tests a fixed one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateValue now() const = 0; // local date and time as a date value
};

// The current time: today's time of day as a date value with no whole days, cut to the
// whole second as a clock shows it (23:59:59.7 is 23:59:59, never the next midnight).
DateValue currentTime(const Clock& clock);
// The current date: today at midnight.
DateValue currentDate(const Clock& clock);

} // namespace rt::inline library
