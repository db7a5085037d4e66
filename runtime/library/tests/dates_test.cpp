/*
 * Checks building, splitting and formatting of date values against tables of known days and times.
 * Many cases share day 46378, which is 22 December 2026, and 14:05:07 or 09:05:07. Building and
 * splitting are compared as exact Doubles, while formatting is compared as text after rounding to
 * the second. The current time and date are read through a fixed clock, so no result depends on
 * the machine.
 */
#include "library/dates.h"
#include "library/errors.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace rt::inline library {
namespace {

TEST(TimeSerial, IsSecondsOverADay) {
    EXPECT_EQ(timeSerial(0, 0, 1), 1.0 / 86400);
    EXPECT_EQ(timeSerial(12, 0, 0), 0.5);
    // Exact equality holds when the whole seconds are summed first and divided once; adding three
    // separate fractions could differ in the last bit.
    EXPECT_EQ(timeSerial(14, 5, 7), (14 * 3600 + 5 * 60 + 7) / 86400.0);
    // Minutes beyond 59 carry into hours: both sides are 5400 seconds.
    EXPECT_EQ(timeSerial(0, 90, 0), timeSerial(1, 30, 0));
}

TEST(DateSerial, CountsDaysFromTheEpoch) {
    struct Case {
        int year, month, day;
        double expected;
    };
    // 1 March 1900 is day 61 because 1900 was no leap year: 1 January is day 2, and 31 + 28 days
    // follow. Days before the epoch are negative, and the last two rows reach from year 100 to the
    // end of year 9999.
    const Case cases[] = {
        {1899, 12, 30, 0},     {1899, 12, 31, 1},   {1900, 1, 1, 2},      {1900, 3, 1, 61},
        {1899, 12, 29, -1},    {1970, 1, 1, 25569}, {2000, 2, 29, 36585}, {2000, 3, 1, 36586},
        {2026, 12, 22, 46378}, {2100, 3, 1, 73110}, {100, 1, 1, -657434}, {9999, 12, 31, 2958465},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateSerial(c.year, c.month, c.day), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(DateSerial, RollsOverMonthsAndDays) {
    EXPECT_EQ(dateSerial(2026, 13, 1), dateSerial(2027, 1, 1));
    EXPECT_EQ(dateSerial(2026, 0, 1), dateSerial(2025, 12, 1));
    // Month 0 is the December before, so month -12 lies twelve months earlier still, in December
    // 2024. A division that truncates toward zero would land in the wrong year here.
    EXPECT_EQ(dateSerial(2026, -12, 1), dateSerial(2024, 12, 1));
    // Day 0 is the last day of the month before, which the next line repeats for a leap year.
    EXPECT_EQ(dateSerial(2026, 3, 0), dateSerial(2026, 2, 28));
    EXPECT_EQ(dateSerial(2024, 3, 0), dateSerial(2024, 2, 29));
    EXPECT_EQ(dateSerial(2026, 1, 32), dateSerial(2026, 2, 1));
}

// Adds one second at a time so that rounding errors pile up as in a running timer; the total can
// miss the exact fraction slightly.
DateValue addSeconds(int count) {
    DateValue v = 0;
    for (int i = 0; i < count; ++i)
        v = addDates(v, timeSerial(0, 0, 1));
    return v;
}

TEST(FormatHhMmSs, TakesTheTimeOfDayToTheNearestSecond) {
    struct Case {
        DateValue value;
        const char* text;
    };
    // 1 - 1e-7 is about 0.009 seconds short of midnight, so it rounds to 86400 seconds and must
    // wrap to 00:00:00, not show hour 24. The summed values show that small errors disappear in
    // the rounding: 3661 seconds are 01:01:01.
    const Case cases[] = {
        {0, "00:00:00"},
        {1.0 / 86400, "00:00:01"},
        {1 - 1e-7, "00:00:00"},
        {0.5, "12:00:00"},
        {timeSerial(23, 59, 59), "23:59:59"},
        {46378 + timeSerial(14, 5, 7), "14:05:07"},
        {-1.25, "06:00:00"},
        {-0.75, "18:00:00"},
        {3e6 - 0.5, "12:00:00"},
        {addSeconds(86400), "00:00:00"},
        {addSeconds(3661), "01:01:01"},
        {addSeconds(1'000'000), "13:46:40"}, // 10^6 mod 86400 = 49600 s
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatHhMmSs(c.value), c.text) << c.value;
}

TEST(FormatHhMmSs, OutsideTheDatesOverflows) {
    // The finite cases lie one day beyond the limit on either side, while 3e6 - 0.5 in the test
    // above still formats.
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 3e6 + 1, -3e6 - 1};
    for (double value : cases) {
        EXPECT_THROW(formatHhMmSs(value), OverflowError) << value;
        EXPECT_THROW(dateToText(value, Locale::c()), OverflowError) << value;
    }
}

TEST(DateToText, ShowsDateTimeOrBoth) {
    // The morning time has a one-digit hour and the afternoon one lies past noon, so padding and
    // twelve-hour patterns both show.
    const DateValue day = dateSerial(2026, 12, 22);
    const DateValue afternoon = timeSerial(14, 5, 7);
    const DateValue morning = timeSerial(9, 5, 7);
    struct Case {
        Locale locale;
        DateValue value;
        const char* text;
    };
    // Which parts appear is decided after rounding: 0.4 seconds past midnight leaves a date alone,
    // and 1e-9 of a day before it becomes the next date. -0.5 has no whole day and so shows only a
    // time, while -1.25 is day -1, 29 December 1899, at 06:00.
    const Case cases[] = {
        {Locale::english(), afternoon, "2:05:07 PM"},
        {Locale::english(), morning, "9:05:07 AM"},
        {Locale::english(), 0, "12:00:00 AM"},
        {Locale::english(), 0.5, "12:00:00 PM"},
        {Locale::english(), day, "12/22/2026"},
        {Locale::english(), day + afternoon, "12/22/2026 2:05:07 PM"},
        {Locale::czech(), morning, "9:05:07"},
        {Locale::czech(), afternoon, "14:05:07"},
        {Locale::czech(), 0, "0:00:00"},
        {Locale::czech(), day, "22.12.2026"},
        {Locale::czech(), day + morning, "22.12.2026 9:05:07"},
        {Locale::c(), afternoon, "14:05:07"},
        {Locale::c(), 0, "00:00:00"},
        {Locale::c(), day, "2026-12-22"},
        {Locale::c(), day + morning, "2026-12-22 09:05:07"},
        // Rounding to the second may carry into the next day.
        {Locale::c(), day - 1e-9, "2026-12-22"},
        {Locale::c(), day + 0.4 / 86400, "2026-12-22"},
        {Locale::c(), -1.25, "1899-12-29 06:00:00"},
        {Locale::c(), -1, "1899-12-29"},
        {Locale::c(), -0.5, "12:00:00"},
        {Locale::c(), dateSerial(100, 1, 1), "0100-01-01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateToText(c.value, c.locale), c.text) << c.value;
}

TEST(FormatDateValue, ReadsThePatternSyntax) {
    // No two fields of this moment share a value, so a mixed-up field shows in the text.
    const DateValue v = dateSerial(2026, 3, 4) + timeSerial(14, 5, 7);
    struct Case {
        const char* pattern;
        const char* text;
    };
    // An AM/PM field anywhere in the pattern makes h twelve-hour. Two quotes in a row are one
    // literal quote, inside or outside quoted text, and an unclosed quote runs to the end. "yyy"
    // is read as yy plus a plain y, and letters that are no field are copied.
    const Case cases[] = {
        {"d.M.yy", "4.3.26"},
        {"dd.MM.yyyy", "04.03.2026"},
        {"H:m:s", "14:5:7"},
        {"HH:mm:ss", "14:05:07"},
        {"hh:mm ap", "02:05 pm"},
        {"h A", "2 PM"},
        {"h:mm", "14:05"}, // no AM/PM field: h counts the whole day
        {"'at' H 'o''clock'", "at 14 o'clock"},
        {"''H''", "'14'"},
        {"'unterminated d", "unterminated d"},
        {"'AP' H", "AP 14"}, // a quoted AP doesn't make h twelve-hour
        {"yyy", "26y"},
        {"y", "y"},
        {"QqTtXx!-", "QqTtXx!-"},
        {"HH:mm:ss.zzz", "14:05:07.000"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDateValue(v, c.pattern), c.text) << c.pattern;
}

TEST(DateParts, SplitDaysAndTime) {
    struct Case {
        DateValue value, time, date;
    };
    // These fractions are exact in binary, so exact comparison is fair. The time of a negative
    // value comes out positive, and -0.5 has day 0, not -1.
    const Case cases[] = {
        {46378.25, 0.25, 46378}, {0.75, 0.75, 0}, {5, 0, 5}, {-1.25, 0.25, -1}, {-0.5, 0.5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeOfDay(c.value), c.time) << c.value;
        EXPECT_EQ(dateOnly(c.value), c.date) << c.value;
    }
}

} // namespace
TEST(DateToText, NamesMonthsAndDaysWhereTheLocaleHasThem) {
    Locale l = Locale::c();
    l.shortDatePattern = "ddd d MMM yyyy";
    // Month names start with January at 0, so 11 is December; day names start with Monday, so 1 is
    // Tuesday.
    l.shortMonthNames[11] = "Dec";
    l.shortDayNames[1] = "Tue"; // 22 December 2026 is a Tuesday
    EXPECT_EQ(dateToText(46378, l), "Tue 22 Dec 2026");
    l.shortDatePattern = "dddd d. MMMM yyyy";
    // Only one month and one day get a long name. The fallback therefore works for each entry:
    // December still shows as a number in the last check although the list isn't wholly empty.
    l.longMonthNames[0] = "ledna";
    l.longDayNames[5] = "sobota"; // 6 January 1900, day 7, was a Saturday
    EXPECT_EQ(dateToText(7, l), "sobota 6. ledna 1900");
    // Without a name the field shows the number, two digits for dddd and MMMM.
    EXPECT_EQ(dateToText(46378, l), "22 22. 12 2026");
}

TEST(CurrentTimeAndDate, TheTimeIsCutToTheWholeSecondAndTheDateIsMidnight) {
    // The value has no default, so it must be set before now() is called.
    struct FixedAt final : Clock {
        DateValue value;
        DateValue now() const override { return value; }
    };
    const DateValue day = 46378;
    struct Case {
        double secondsIntoTheDay;
        // 32707 seconds are 09:05:07. Even 0.9994 of a second is cut, not rounded, and 86399.9999
        // stays at 23:59:59.
        double expectedSeconds;
    } cases[] = {
        {0, 0}, {32707.4, 32707}, {32707.9994, 32707}, {86399.7, 86399}, {86399.9999, 86399}};
    for (const Case& c : cases) {
        FixedAt clock;
        // Near day 46378 a Double resolves less than a microsecond, far finer than the 0.0001
        // seconds that separate the closest case from midnight.
        clock.value = day + c.secondsIntoTheDay / 86400;
        // Exact equality requires a result rebuilt from whole seconds; subtracting the day from
        // now() would keep the fraction of a second.
        EXPECT_EQ(currentTime(clock), c.expectedSeconds / 86400) << c.secondsIntoTheDay;
        EXPECT_EQ(currentDate(clock), day) << c.secondsIntoTheDay;
    }
}

} // namespace rt::inline library
