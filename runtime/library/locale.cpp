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
    // The tag alone ("cs_CZ.UTF-8@euro"), then its language.
    tag = tag.substr(0, tag.find_first_of(".@"));
    const std::string_view language = tag.substr(0, tag.find_first_of("-_"));
    const Conventions* found = nullptr;
    for (std::string_view t : {tag, language})
        for (const Conventions& c : kConventions)
            if (!found && !t.empty() && names(c.tag, t))
                found = &c;
    if (!found)
        return false;
    decimalSeparator = found->decimalSeparator;
    timePattern = found->timePattern;
    shortDatePattern = found->shortDatePattern;
    return true;
}

} // namespace rt::inline library
