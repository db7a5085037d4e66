/*
 * Turns calendar dates and times into date values and back into text. A value is a Double that
 * counts days from 1899-12-30, with the time of day as the size of its fraction, for negative
 * values too. Formatting first goes through splitValue, which checks the range and rounds to whole
 * seconds; where there is a pattern, formatSplit then finds the calendar date with civilFromDays
 * and walks the pattern. The functions that build a value or take its parts work on the number
 * directly, without the range check.
 */
#include "dates.h"

#include "errors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rt::inline library {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Days from 1970-01-01 back to the date values' day 0, 1899-12-30.
constexpr std::int64_t kEpochOffset = 25569;
// Beyond the years 100..9999 with room to spare; also keeps day counts exact in a Double.
constexpr double kMaxDateMagnitude = 3e6;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years run from March here, so that a leap day comes last; January and February belong to the
    // year before.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is moved down first to get the floor:
    // year -1 gives era -1 and yoe 399, not era 0 and yoe -1.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 lead from 0000-03-01 to 1970-01-01. For 1899-12-30
    // this gives 584388 + 109511 - 719468 = -25569, the negative of kEpochOffset.
    return era * 146097 + doe - 719468;
}

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

CivilDate civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365, or the last day of a leap year would fall
    // into the next: doe 1460 gives 1459 / 365 = 3, and doy 365, a 29 February.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

// Has to run before a value is cast to an integer, since casting NaN or a number too large for the
// type is undefined.
void checkRange(DateValue value) {
    if (!std::isfinite(value) || std::fabs(value) > kMaxDateMagnitude)
        throw OverflowError();
}

// A value split into whole days and the second of the day, the time taken to the nearest
// second; a time that rounds up to midnight moves to the next day (away from day 0).
struct Split {
    std::int64_t days;
    std::int64_t seconds; // 0..86399
};

Split splitValue(DateValue value) {
    checkRange(value);
    // The time comes from the magnitude, so -1.25 is day -1 at 06:00, not day -2 at 18:00.
    const double magnitude = std::fabs(value);
    const double whole = std::trunc(magnitude);
    std::int64_t days = static_cast<std::int64_t>(whole);
    std::int64_t seconds = static_cast<std::int64_t>(std::round((magnitude - whole) * 86400.0));
    // For 1.999999 the fraction rounds to 86400 seconds; the carry makes that day 2 at 00:00:00
    // instead of an hour 24.
    if (seconds >= kSecondsPerDay) {
        seconds = 0;
        ++days;
    }
    return {value < 0 ? -days : days, seconds};
}

// The width is a minimum and leaves out the sign: -5 at width 2 gives "-05", and longer numbers
// are never cut.
void appendNumber(std::string& out, std::int64_t n, int width) {
    if (n < 0) {
        out += '-';
        n = -n;
    }
    std::string digits = std::to_string(n);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// A doubled quote flips the flag twice and so changes nothing. An a or A counts without a p after
// it, as it does in formatSplit.
bool hasAmPmField(std::string_view pattern) {
    bool quoted = false;
    for (char c : pattern) {
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && (c == 'a' || c == 'A'))
            return true;
    }
    return false;
}

// names: where MMM, MMMM, ddd and dddd take their names from (none: the numbers).
std::string formatSplit(const Split& split, std::string_view pattern, const Locale* names) {
    const CivilDate date = civilFromDays(split.days - kEpochOffset);
    const int hour = static_cast<int>(split.seconds / 3600);
    const int minute = static_cast<int>(split.seconds / 60 % 60);
    const int second = static_cast<int>(split.seconds % 60);
    // As in Qt's patterns: h counts 1..12 only beside an AM/PM field, H always 0..23.
    const bool twelveHour = hasAmPmField(pattern);
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;

    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            // '' is a quote; otherwise literal text up to the closing quote (or the end).
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                out += '\'';
                i += 2;
                continue;
            }
            ++i;
            while (i < pattern.size()) {
                if (pattern[i] == '\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                        out += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += pattern[i++];
            }
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        // How many letters of the run this field takes; the rest start a new field. At nine
        // o'clock HHH gives "09" and then "9". It must be at least 1, or the loop would not move
        // on.
        std::size_t used = 1;
        switch (c) {
        case 'H':
        case 'h':
        case 'm':
        case 's': {
            used = run >= 2 ? 2 : 1;
            int n = c == 'H'   ? hour
                    : c == 'h' ? (twelveHour ? hour12 : hour)
                    : c == 'm' ? minute
                               : second;
            appendNumber(out, n, static_cast<int>(used));
            break;
        }
        case 'd':
        case 'M': {
            used = run >= 4 ? 4 : run;
            // 30 December 1899, day 0, was a Saturday: Monday first, it is day 5 of the week.
            const std::size_t weekday = std::size_t(((split.days % 7) + 7 + 5) % 7);
            const std::string* name = nullptr;
            if (names && used >= 3)
                name = c == 'M'
                           ? &(used == 3 ? names->shortMonthNames
                                         : names->longMonthNames)[std::size_t(date.month - 1)]
                           : &(used == 3 ? names->shortDayNames : names->longDayNames)[weekday];
            // Without a name, MMM and MMMM give the two-digit month, and ddd and dddd the
            // two-digit day of the month, not the weekday.
            if (name && !name->empty())
                out += *name;
            else
                appendNumber(out, c == 'd' ? date.day : date.month, used >= 2 ? 2 : 1);
            break;
        }
        case 'y':
            // Three letters make a two-digit year and a lone y, which is kept as text: yyy gives
            // "26y" for 2026.
            if (run >= 4) {
                used = 4;
                appendNumber(out, date.year, 4);
            } else if (run >= 2) {
                used = 2;
                const std::int64_t yy = date.year % 100;
                appendNumber(out, yy < 0 ? -yy : yy, 2);
            } else {
                out += c;
            }
            break;
        case 'a':
        case 'A': {
            if (i + 1 < pattern.size() && (pattern[i + 1] == 'p' || pattern[i + 1] == 'P'))
                used = 2;
            const bool pm = hour >= 12;
            if (c == 'A')
                out += pm ? "PM" : "AM";
            else
                out += pm ? "pm" : "am";
            break;
        }
        case 'z':
            // Milliseconds: always none, the value is taken to whole seconds.
            used = run >= 3 ? 3 : 1;
            out.append(used, '0');
            break;
        default:
            out += c;
            break;
        }
        i += used;
    }
    return out;
}

} // namespace

// Parts outside their range carry over: 0 hours and 90 minutes give 5400 / 86400 = 0.0625, which
// is 01:30. The sum is made in 64 bits so that large arguments can't overflow an int.
DateValue timeSerial(int hours, int minutes, int seconds) {
    const std::int64_t total =
        static_cast<std::int64_t>(hours) * 3600 + static_cast<std::int64_t>(minutes) * 60 + seconds;
    return static_cast<double>(total) / 86400.0;
}

DateValue dateSerial(int year, int month, int day) {
    // Months and days outside their range roll over, as in 2026-13-01 == 2027-01-01.
    std::int64_t y = year;
    std::int64_t m = static_cast<std::int64_t>(month) - 1;
    // Floors the division for months below 1: month 0 has m = -1, so the year goes down by one and
    // the next line makes it month 12.
    y += m >= 0 ? m / 12 : (m - 11) / 12;
    m = (m % 12 + 12) % 12 + 1;
    // Days count on from the first of the month, so no month length is needed: day 0 is the last
    // day of the month before.
    const std::int64_t days = daysFromCivil(y, m, 1) + (static_cast<std::int64_t>(day) - 1);
    return static_cast<double>(days + kEpochOffset);
}

std::string formatHhMmSs(DateValue value) {
    const Split split = splitValue(value);
    std::string out;
    appendNumber(out, split.seconds / 3600, 2);
    out += ':';
    appendNumber(out, split.seconds / 60 % 60, 2);
    out += ':';
    appendNumber(out, split.seconds % 60, 2);
    return out;
}

std::string formatDateValue(DateValue value, std::string_view pattern) {
    return formatSplit(splitValue(value), pattern, nullptr);
}

std::string dateToText(DateValue value, const Locale& locale) {
    const Split split = splitValue(value);
    // Decided on the rounded split, not the raw value: 0.999999 has become day 1 and prints as a
    // date. This test comes first so that 0 prints as the time 00:00:00, not as a date.
    if (split.days == 0)
        return formatSplit(split, locale.timePattern, &locale);
    if (split.seconds == 0)
        return formatSplit(split, locale.shortDatePattern, &locale);
    return formatSplit(split, locale.shortDatePattern, &locale) + ' ' +
           formatSplit(split, locale.timePattern, &locale);
}

DateValue timeOfDay(DateValue value) {
    return std::fabs(value - std::trunc(value));
}

DateValue dateOnly(DateValue value) {
    return std::trunc(value);
}

DateValue currentTime(const Clock& clock) {
    // Rounding to milliseconds first keeps a whole second that is stored a hair too low from being
    // floored to the one before. The min holds a time that rounds up to midnight at 23:59:59, so
    // the result stays below 1.
    const double ms = std::round(timeOfDay(clock.now()) * 86'400'000.0);
    return std::min(std::floor(ms / 1000.0), 86'399.0) / 86'400.0;
}

DateValue currentDate(const Clock& clock) {
    return dateOnly(clock.now());
}

} // namespace rt::inline library
