#include "locale.h"

#include <cctype>

namespace rt::inline library {
namespace {

struct Conventions {
    std::string_view tag;
    char decimalSeparator;
    std::string_view timePattern;
    std::string_view shortDatePattern;
};

constexpr Conventions kConventions[] = {
#include "locales.inc"
};

// "cs_CZ.UTF-8@euro" -> "cs-cz": the tag alone, lower case, with hyphens.
std::string normalised(std::string_view tag) {
    std::string out;
    for (char ch : tag.substr(0, tag.find_first_of(".@")))
        out += ch == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

std::optional<Locale> rowFor(std::string_view tag) {
    for (const Conventions& c : kConventions)
        if (normalised(c.tag) == tag)
            return Locale{c.decimalSeparator, std::string(c.timePattern),
                          std::string(c.shortDatePattern)};
    return std::nullopt;
}

} // namespace

Locale Locale::c() {
    return Locale{'.', "HH:mm:ss", "yyyy-MM-dd"};
}

Locale Locale::english() {
    return *forLanguage("en");
}

Locale Locale::czech() {
    return *forLanguage("cs");
}

std::optional<Locale> Locale::forLanguage(std::string_view tag) {
    const std::string t = normalised(tag);
    if (t.empty())
        return std::nullopt;
    if (auto exact = rowFor(t))
        return exact;
    return rowFor(t.substr(0, t.find('-')));
}

} // namespace rt::inline library
