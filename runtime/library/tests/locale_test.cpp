#include "library/dates.h"
#include "library/locale.h"

#include <gtest/gtest.h>

namespace rt::inline library {
namespace {

TEST(LocaleForLanguage, FindsTheTagsRowOrItsLanguagesAndNoneForOthers) {
    struct Case {
        const char* tag;
        const char* date; // 2 January 2027 in the row found; nullptr for none
    };
    // Another region writes its own dates and numbers: the platform's, not the row's (an
    // Australian reads 1/2/2027 as the first of February; de-CH has a decimal point).
    const Case cases[] = {
        {"cs", "02.01.2027"},
        {"cs-CZ", "02.01.2027"},
        {"cs_CZ.UTF-8", "02.01.2027"},
        {"CS-cz", "02.01.2027"},
        {"en", "1/2/2027"},
        {"en-US", "1/2/2027"},
        {"en-GB", "02/01/2027"},
        {"en_GB.UTF-8@x", "02/01/2027"},
        {"sk-SK", "2. 1. 2027"},
        {"de-AT", "02.01.2027"},
        {"en-Latn-US", "1/2/2027"},
        {"en-AU", nullptr},
        {"en_IN.UTF-8", nullptr},
        {"de-CH", nullptr},
        {"cs-SK", nullptr},
        {"fi-FI", nullptr},
        {"C", nullptr},
        {"POSIX", nullptr},
        {"", nullptr},
        {"-cs", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<Locale> l = Locale::forLanguage(c.tag);
        ASSERT_EQ(l.has_value(), c.date != nullptr) << c.tag;
        if (l) {
            EXPECT_EQ(dateToText(dateSerial(2027, 1, 2), *l), c.date) << c.tag;
        }
    }
}

TEST(LocaleForLanguage, CzechIsItsRowWithTheDecimalComma) {
    const Locale cs = Locale::czech();
    EXPECT_EQ(Locale::forLanguage("cs-CZ"), cs);
    EXPECT_EQ(cs.decimalSeparator, ',');
    EXPECT_EQ(dateToText(dateSerial(2027, 1, 2) + timeSerial(9, 5, 7), cs), "02.01.2027 9:05:07");
    EXPECT_EQ(Locale::forLanguage("en-US"), Locale::english());
}

} // namespace
} // namespace rt::inline library
