#pragma once
// The user's number, time and date conventions, passed in as a value so that rules and
// tests never read the machine's locale themselves.
#include <array>
#include <string>

namespace rt::inline library {

struct Locale {
    char decimalSeparator = '.';
    // Patterns in the usual field syntax: H HH h hh m mm s ss AP ap, d dd ddd dddd,
    // M MM MMM MMMM, yy yyyy;
    // text in single quotes is literal.
    std::string timePattern = "HH:mm:ss";
    std::string shortDatePattern = "yyyy-MM-dd";
    // Names for MMM, MMMM (January first) and ddd, dddd (Monday first); where a list is
    // empty those fields show the number, as M and d do.
    std::array<std::string, 12> shortMonthNames{}, longMonthNames{};
    std::array<std::string, 7> shortDayNames{}, longDayNames{};

    static Locale c();       // C / POSIX: 14:05:07, 2026-12-22
    static Locale english(); // en_US: 2:05:07 PM, 12/22/2026
    static Locale czech();   // cs_CZ: 9:05:07, 22.12.2026, decimal comma

    bool operator==(const Locale&) const = default;
};

} // namespace rt::inline library
