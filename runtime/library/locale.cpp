#include "locale.h"

#include <cctype>

namespace rt::inline library {
namespace {

struct Conventions {
    std::string_view tag;
    char decimalSeparator;
    std::string_view timePattern;
    std::string_view shortDatePattern;
    std::string_view regions; // where a tag of the language alone takes the row, blank-separated
};

constexpr Conventions kConventions[] = {
#include "locales.inc"
};

// Whether `tag` (normalised) names the row: the same letters in any case, '_' for '-'.
bool names(std::string_view row, std::string_view tag) {
    if (tag.size() != row.size())
        return false;
    for (std::size_t i = 0; i < tag.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tag[i] == '_' ? '-' : tag[i])) !=
            std::tolower(static_cast<unsigned char>(row[i])))
            return false;
    return true;
}

// The region a tag names after its language ("AU" in "en-AU", "en_Latn_AU"); empty for none.
std::string_view regionOf(std::string_view tag) {
    for (std::size_t at = tag.find_first_of("-_"); at != tag.npos;) {
        const std::size_t end = tag.find_first_of("-_", at + 1);
        const std::string_view subtag = tag.substr(at + 1, end == tag.npos ? end : end - at - 1);
        if (subtag.size() != 4) // a script (Latn) comes before the region
            return subtag;
        at = end;
    }
    return {};
}

bool holdsIn(const Conventions& row, std::string_view region) {
    if (region.empty())
        return true;
    for (std::string_view rest = row.regions; !rest.empty();) {
        const std::size_t blank = rest.find(' ');
        if (names(rest.substr(0, blank), region))
            return true;
        rest = blank == rest.npos ? std::string_view() : rest.substr(blank + 1);
    }
    return false;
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
    std::optional<Locale> l{std::in_place};
    if (!l->setLanguage(tag))
        l.reset();
    return l;
}

bool Locale::setLanguage(std::string_view tag) {
    // The tag alone ("cs_CZ.UTF-8@euro"), then its language where the row holds in its region:
    // another region's dates and numbers are its own (en-AU, de-CH).
    tag = tag.substr(0, tag.find_first_of(".@"));
    const std::string_view language = tag.substr(0, tag.find_first_of("-_"));
    const std::string_view region = regionOf(tag);
    const Conventions* found = nullptr;
    for (const Conventions& c : kConventions)
        if (!found && !tag.empty() && names(c.tag, tag))
            found = &c;
    for (const Conventions& c : kConventions)
        if (!found && !language.empty() && names(c.tag, language) && holdsIn(c, region))
            found = &c;
    if (!found)
        return false;
    decimalSeparator = found->decimalSeparator;
    timePattern = found->timePattern;
    shortDatePattern = found->shortDatePattern;
    return true;
}

} // namespace rt::inline library
