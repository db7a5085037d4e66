/*
 * Checks how numbers are rounded, read from text and written back, with tables of inputs and
 * expected results. Whole-text reading depends on a Locale and refuses stray characters, while
 * prefix reading takes what it can and always uses a point. Both are driven to the limits of a
 * Double, and the Integer limits are tested after rounding. A shared helper runs each text through
 * textToInteger and isNumeric together, so the two can't drift apart unnoticed.
 */
#include "library/conversions.h"
#include "library/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace rt::inline library {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A tie goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and the same holds below zero.
TEST(NearestInteger, RoundsHalvesToEven) {
    struct Case {
        double value;
        Integer expected;
    };
    // The long fractions are the Doubles next to a half. Adding 0.5 and taking the floor would
    // fail on 0.49999999999999994, because that sum itself rounds up to 1. The last rows show that
    // range is judged after rounding: -32768.5 lies below the smallest Integer, yet its tie goes
    // to the even -32768 and fits.
    const Case cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {2.4999999999999996, 2},
        {2.5000000000000004, 3},
        {0.49999999999999994, 0},
        {-0.49999999999999994, 0},
        {-0.0, 0},
        {32767.4, 32767},
        {32766.5, 32766},
        {-32768.5, -32768},
        {-32767.5, -32768},
        {-32768.4, -32768},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestInteger(c.value), c.expected) << c.value;
}

TEST(NearestInteger, OutOfRangeOverflows) {
    // 32767.5 is a tie whose even neighbour is 32768, one too many, and -32768.51 rounds to
    // -32769. NaN needs its own row because every ordered comparison with it is false, so a check
    // for "too small or too large" alone would let it pass.
    const double cases[] = {32767.5, 32768.0, -32768.51, -32769.0, 1e300,
                            -1e300,  kInf,    -kInf,     kNaN};
    for (double value : cases)
        EXPECT_THROW(nearestInteger(value), OverflowError) << value;
}

enum class Outcome { Value, TypeMismatch, Overflow };

// The value counts only for Outcome::Value; rows expecting an error leave it at 0 and nothing
// reads it.
struct TextCase {
    const char* text;
    Outcome outcome;
    Integer value = 0;
};

void expectTextToInteger(const TextCase& c, const Locale& locale) {
    // Many rows share the assertions below, so the trace puts the text and separator into each
    // failure message.
    SCOPED_TRACE(std::string("text \"") + c.text + "\", separator '" + locale.decimalSeparator +
                 "'");
    switch (c.outcome) {
    case Outcome::Value:
        EXPECT_EQ(textToInteger(c.text, locale), c.value);
        EXPECT_TRUE(isNumeric(c.text, locale));
        break;
    case Outcome::TypeMismatch:
        EXPECT_THROW(textToInteger(c.text, locale), TypeMismatchError);
        EXPECT_FALSE(isNumeric(c.text, locale));
        break;
    // isNumeric is left unchecked here because overflow covers both answers: "40000" is a number
    // too large for an Integer, while "1e999" is beyond even a Double and isn't numeric.
    case Outcome::Overflow:
        EXPECT_THROW(textToInteger(c.text, locale), OverflowError);
        break;
    }
}

TEST(TextToInteger, PointLocales) {
    // The value is worked out before rounding, so "250e-2" is 2.5 and gives 2. Too small a number
    // becomes 0 instead of an error, and a zero stays zero under any exponent. Blanks and tabs may
    // surround the number but not split it from its sign, and a line feed is not accepted as a
    // blank. A malformed text is a mismatch; only a well-formed number can overflow.
    const TextCase cases[] = {
        {"12", Outcome::Value, 12},
        {" 12 ", Outcome::Value, 12},
        {"\t-7\t", Outcome::Value, -7},
        {"+5", Outcome::Value, 5},
        {"1e3", Outcome::Value, 1000},
        {"1E+2", Outcome::Value, 100},
        {"250e-2", Outcome::Value, 2},
        {"2.5", Outcome::Value, 2},
        {"3.5", Outcome::Value, 4},
        {"-2.5", Outcome::Value, -2},
        {".5", Outcome::Value, 0},
        {".51", Outcome::Value, 1},
        {"5.", Outcome::Value, 5},
        {"-0", Outcome::Value, 0},
        {"000000000000000000000000000012", Outcome::Value, 12},
        {"0.000000000000000000000000012e27", Outcome::Value, 12},
        {"32767", Outcome::Value, 32767},
        {"-32768", Outcome::Value, -32768},
        {"32767.4", Outcome::Value, 32767},
        {"1e-400", Outcome::Value, 0},
        {"0e999999999999999999999", Outcome::Value, 0},
        {"", Outcome::TypeMismatch},
        {" ", Outcome::TypeMismatch},
        {"abc", Outcome::TypeMismatch},
        {"3abc", Outcome::TypeMismatch},
        {"2,5", Outcome::TypeMismatch},
        {"1,000", Outcome::TypeMismatch},
        {"0x10", Outcome::TypeMismatch},
        {"&H10", Outcome::TypeMismatch},
        {"inf", Outcome::TypeMismatch},
        {"NaN", Outcome::TypeMismatch},
        {".", Outcome::TypeMismatch},
        {"-", Outcome::TypeMismatch},
        {"--1", Outcome::TypeMismatch},
        {"+-1", Outcome::TypeMismatch},
        {"- 1", Outcome::TypeMismatch},
        {"1 2", Outcome::TypeMismatch},
        {"1.2.3", Outcome::TypeMismatch},
        {"1e", Outcome::TypeMismatch},
        {"1e+", Outcome::TypeMismatch},
        {"e5", Outcome::TypeMismatch},
        {"1e2.5", Outcome::TypeMismatch},
        {"12\n", Outcome::TypeMismatch},
        {"\xef\xbc\x91\xef\xbc\x92", Outcome::TypeMismatch}, // fullwidth 12
        {"\xd9\xa3", Outcome::TypeMismatch},                 // Arabic-Indic 3
        {"1\xc2\xa0", Outcome::TypeMismatch},                // no-break space
        {"40000", Outcome::Overflow},
        {"32767.5", Outcome::Overflow},
        {"-32768.51", Outcome::Overflow},
        {"1e308", Outcome::Overflow},
        {"1e999", Outcome::Overflow},
        {"-1e999", Outcome::Overflow},
        {"1e99999999999999999999999", Outcome::Overflow},
    };
    // Both locales use a point, so they must agree on every row; their differing time and date
    // patterns have no say in numbers.
    for (const Locale& locale : {Locale::english(), Locale::c()})
        for (const TextCase& c : cases)
            expectTextToInteger(c, locale);
}

// With a comma as separator the point is refused outright, not skipped as digit grouping: "1.000"
// is a mismatch, neither 1 nor 1000.
TEST(TextToInteger, CommaLocale) {
    const TextCase cases[] = {
        {"2,5", Outcome::Value, 2},       {"3,5", Outcome::Value, 4},
        {" -2,5 ", Outcome::Value, -2},   {",5", Outcome::Value, 0},
        {"5,", Outcome::Value, 5},        {"1,5e3", Outcome::Value, 1500},
        {"12", Outcome::Value, 12},       {"2.5", Outcome::TypeMismatch},
        {"1.000", Outcome::TypeMismatch}, {"1,2,3", Outcome::TypeMismatch},
        {",", Outcome::TypeMismatch},     {"40000,0", Outcome::Overflow},
    };
    for (const TextCase& c : cases)
        expectTextToInteger(c, Locale::czech());
}

TEST(TextToInteger, LongDigitRunsKeepTheirMagnitude) {
    // Linear work on long texts; the exponent decides against the digit count.
    const std::string million(1'000'000, '1');
    // A million ones are about 1.1e999999, far beyond a Double.
    EXPECT_THROW(textToInteger(million, Locale::english()), OverflowError);
    // The exponent moves the point behind the first digit: 1.111..., which rounds to 1. Judging
    // the digits before applying the exponent would wrongly report an overflow.
    EXPECT_EQ(textToInteger(million + "e-999999", Locale::english()), 1);
    // This is 0.999... with 100,000 nines, just below 1, so the result is 1.
    EXPECT_EQ(textToInteger(std::string(100'000, '9') + "e-100000", Locale::english()), 1);
    EXPECT_EQ(textToInteger("0." + std::string(1'000'000, '0') + "7", Locale::english()), 0);
    // The 7 stands at decimal place 1,000,001, and the exponent brings it back to exactly 7.
    // Without the exponent, as in the check before, the value is too small for a Double and gives
    // 0.
    EXPECT_EQ(textToInteger("0." + std::string(1'000'000, '0') + "7e1000001", Locale::english()),
              7);
    EXPECT_FALSE(isNumeric(million, Locale::english()));
    // About 1.1e9: too large for an Integer, but finite and therefore numeric.
    EXPECT_TRUE(isNumeric(" " + million + "e-999990 ", Locale::english()));
}

TEST(LeadingNumber, ReadsTheLongestNumberPrefix) {
    struct Case {
        const char* text;
        double expected;
    };
    // A text without a leading number gives 0, not an error. An exponent counts only when digits
    // follow, so "1e+" is 1, and the number stops where it can't go on: "1e+2e3" is 100 and "0x10"
    // is 0. The last three rows are the largest, the smallest normal and the smallest subnormal
    // Double.
    const Case cases[] = {
        {"  12.5abc", 12.5},
        {"abc", 0.0},
        {"", 0.0},
        {"-3", -3.0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5.0},
        {".", 0.0},
        {"--1", 0.0},
        {"+-1", 0.0},
        {"+7", 7.0},
        {"1e-400", 0.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1E3x", 1000.0},
        {"1e+2e3", 100.0},
        {"2,5", 2.0},
        {"1.2.3", 1.2},
        {"\t7 8", 7.0},
        {"0x10", 0.0},
        {"1 e3", 1.0},
        {"0.1", 0.1},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
    };
    // Equality is exact on purpose: a reader off by one unit in the last place must fail.
    for (const Case& c : cases)
        EXPECT_EQ(leadingNumber(c.text), c.expected) << c.text;
}

TEST(LeadingNumber, BeyondADoubleOverflows) {
    // "1.8e308" is just above the largest Double, about 1.797e308. In "1e999abc" the prefix alone
    // overflows, and the trailing letters don't turn that into another result.
    const char* cases[] = {"1e999", "-1e999", "1e999abc", "1.8e308",
                           "1e99999999999999999999999999"};
    for (const char* text : cases)
        EXPECT_THROW(leadingNumber(text), OverflowError) << text;
    EXPECT_THROW(leadingNumber(std::string(400, '9')), OverflowError);
    EXPECT_THROW(leadingNumber(std::string(1'000'000, '1')), OverflowError);
}

TEST(LeadingNumber, RoundsLongDigitStringsCorrectly) {
    // 2^53 + 1 lies halfway between two Doubles: it goes to the even one unless a digit far
    // beyond what is kept shows the value to be just above the half.
    const std::string half = "9007199254740993";
    EXPECT_EQ(leadingNumber(half), 9007199254740992.0);
    EXPECT_EQ(leadingNumber(half + "." + std::string(2000, '0')), 9007199254740992.0);
    // The deciding digit comes after 2000 zeros, so digits may be dropped only if it is remembered
    // whether one of them was not zero.
    EXPECT_EQ(leadingNumber(half + "." + std::string(2000, '0') + "1"), 9007199254740994.0);
    // 10^-501 times 10^500 must give the same Double as the literal 0.1.
    EXPECT_EQ(leadingNumber("0." + std::string(500, '0') + "1e500"), 0.1);
}

TEST(IsNumeric, FollowsTheLocale) {
    struct Case {
        const char* text;
        bool english;
        bool czech;
    };
    // Numeric means finite as a Double, not fit for an Integer: "40000" passes, "1e999" doesn't,
    // and "1e-999" passes as 0. Unlike leadingNumber, an unfinished exponent such as "1e" spoils
    // the whole text.
    const Case cases[] = {
        {"", false, false},     {" ", false, false},     {"1.5", true, false},
        {"1,5", false, true},   {"1e999", false, false}, {"1e-999", true, true},
        {" 12 ", true, true},   {"1e", false, false},    {"nan", false, false},
        {"0x10", false, false}, {"40000", true, true},   {"-", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isNumeric(c.text, Locale::english()), c.english) << c.text;
        EXPECT_EQ(isNumeric(c.text, Locale::czech()), c.czech) << c.text;
    }
}

TEST(IntegerToText, WritesPlainDecimal) {
    struct Case {
        Integer value;
        const char* text;
    };
    // -32768 has no positive counterpart in 16 bits, so writing the sign and then negating within
    // an Integer would break on it.
    const Case cases[] = {{0, "0"}, {7, "7"}, {-1, "-1"}, {32767, "32767"}, {-32768, "-32768"}};
    for (const Case& c : cases) {
        EXPECT_EQ(integerToText(c.value), c.text);
        // Reading the text back must restore the value at both ends of the range.
        EXPECT_EQ(textToInteger(c.text, Locale::english()), c.value);
    }
}

} // namespace
} // namespace rt::inline library
