#pragma once
// The user's number, time and date conventions, passed in as a value so that rules and
// tests never read the machine's locale themselves.
#include <array>
#include <optional>
#include <string>
#include <string_view>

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
    static Locale czech();   // cs_CZ: 9:05:07, 02.01.2027, decimal comma

    // The conventions every backend shows for a language the runtime knows (its table,
    // locales.inc), for a tag such as "cs", "cs-CZ", "cs_CZ.UTF-8" or "en-GB": the tag's
    // own row, else its language's where the tag names no region or one of the row's. None
    // for another language or region (en-AU writes 2/01/2027, not en-US's 1/2/2027): a
    // backend then asks its platform. The names of months and days are left empty.
    static std::optional<Locale> forLanguage(std::string_view tag);
    // The same row's conventions set on this locale, its names kept; false, and nothing
    // changed, where the table has no row for the tag.
    bool setLanguage(std::string_view tag);

    bool operator==(const Locale&) const = default;
};

} // namespace rt::inline library
