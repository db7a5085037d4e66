#include "conversions.h"

#include "errors.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <stdexcept>

namespace rt::inline library {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    return pos;
}

// The parts of a number as written: sign, digits before and after the point, exponent.
struct NumberText {
    bool found = false;
    std::size_t end = 0; // one past the last character of the number
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    bool exponentNegative = false;
    std::string_view exponentDigits;
};

// The longest number starting at pos: sign, digits with at most one point (at least one
// digit in all), then an exponent only when it has digits.
NumberText scanNumber(std::string_view text, std::size_t pos, char point) {
    NumberText n;
    std::size_t i = pos;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        n.negative = text[i] == '-';
        ++i;
    }
    const std::size_t integerStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    n.integerDigits = text.substr(integerStart, i - integerStart);
    if (i < text.size() && text[i] == point) {
        std::size_t j = i + 1;
        while (j < text.size() && isDigit(text[j]))
            ++j;
        n.fractionDigits = text.substr(i + 1, j - i - 1);
        // A lone point is no number; "5." and ".5" are.
        if (!n.integerDigits.empty() || !n.fractionDigits.empty())
            i = j;
    }
    if (n.integerDigits.empty() && n.fractionDigits.empty())
        return n;
    n.found = true;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negative = text[j] == '-';
            ++j;
        }
        const std::size_t digitsStart = j;
        while (j < text.size() && isDigit(text[j]))
            ++j;
        if (j > digitsStart) {
            n.exponentNegative = negative;
            n.exponentDigits = text.substr(digitsStart, j - digitsStart);
            i = j;
        }
    }
    n.end = i;
    return n;
}

struct Converted {
    bool overflow = false; // beyond the range of a Double
    double value = 0.0;
};

// Enough significant digits to round any Double correctly (the worst case needs 767);
// the rest only tells whether the value lies above the cut.
constexpr std::size_t kMaxSignificant = 800;

Converted convert(const NumberText& n) {
    const std::string_view a = n.integerDigits;
    const std::string_view b = n.fractionDigits;
    const std::size_t total = a.size() + b.size();
    auto digitAt = [&](std::size_t k) { return k < a.size() ? a[k] : b[k - a.size()]; };

    std::size_t first = 0;
    while (first < total && digitAt(first) == '0')
        ++first;
    if (first == total)
        return {false, n.negative ? -0.0 : 0.0};

    // Saturate the exponent well beyond any Double so that huge exponents can't overflow.
    constexpr std::int64_t kExponentCap = 1'000'000'000;
    std::int64_t exponent = 0;
    for (char c : n.exponentDigits) {
        exponent = exponent * 10 + (c - '0');
        if (exponent > kExponentCap) {
            exponent = kExponentCap;
            break;
        }
    }
    if (n.exponentNegative)
        exponent = -exponent;

    // The value is 0.d1d2d3... * 10^magnitude with d1 the first non-zero digit.
    const std::int64_t magnitude =
        static_cast<std::int64_t>(a.size()) - static_cast<std::int64_t>(first) + exponent;
    if (magnitude > 309) // at least 10^309, beyond the largest Double (about 1.8e308)
        return {true, 0.0};
    if (magnitude < -400) // below half the smallest subnormal (about 4.9e-324)
        return {false, n.negative ? -0.0 : 0.0};

    std::string buffer;
    buffer.reserve(kMaxSignificant + 16);
    if (n.negative)
        buffer += '-';
    buffer += "0.";
    std::size_t k = first;
    for (; k < total && k - first < kMaxSignificant; ++k)
        buffer += digitAt(k);
    // A non-zero digit past the cut still decides a tie: keep it as a trailing 1.
    for (; k < total; ++k) {
        if (digitAt(k) != '0') {
            buffer += '1';
            break;
        }
    }
    buffer += 'e';
    buffer += std::to_string(magnitude);

    // strtod in the C locale whatever the process's (Qt sets the user's), correctly rounded
    // on every C library we build with; from_chars for doubles is missing from some.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* end = nullptr;
    errno = 0;
    const double value = strtod_l(buffer.c_str(), &end, cLocale);
    if (end != buffer.data() + buffer.size())
        throw std::logic_error("number buffer not read");
    // ERANGE also flags a subnormal result, which is kept; 0 and infinity are out of range.
    if (!std::isfinite(value))
        return {true, 0.0};
    if (errno == ERANGE && value == 0.0)
        return {false, n.negative ? -0.0 : 0.0};
    return {false, value};
}

// The whole text as one number in the locale, blanks around it allowed.
std::optional<Converted> readWholeNumber(std::string_view text, const Locale& locale) {
    const NumberText n = scanNumber(text, skipBlanks(text, 0), locale.decimalSeparator);
    if (!n.found || skipBlanks(text, n.end) != text.size())
        return std::nullopt;
    return convert(n);
}

} // namespace

Integer nearestInteger(double value) {
    if (!std::isfinite(value))
        throw OverflowError();
    // Ties to even by hand, so the FPU's rounding mode can't change the result. The
    // fraction is exact: the whole part is 0 or within a factor of two of the value.
    const double whole = std::trunc(value);
    const double fraction = value - whole;
    double rounded = std::round(value); // halves away from zero
    if (std::fabs(fraction) == 0.5 && std::fmod(rounded, 2.0) != 0.0)
        rounded = whole;
    if (rounded < -32768.0 || rounded > 32767.0)
        throw OverflowError();
    return static_cast<Integer>(rounded);
}

Integer textToInteger(std::string_view text, const Locale& locale) {
    const std::optional<Converted> number = readWholeNumber(text, locale);
    if (!number)
        throw TypeMismatchError();
    if (number->overflow)
        throw OverflowError();
    return nearestInteger(number->value);
}

double leadingNumber(std::string_view text) {
    const NumberText n = scanNumber(text, skipBlanks(text, 0), '.');
    if (!n.found)
        return 0.0;
    const Converted number = convert(n);
    if (number.overflow)
        throw OverflowError();
    return number.value;
}

bool isNumeric(std::string_view text, const Locale& locale) {
    const std::optional<Converted> number = readWholeNumber(text, locale);
    return number && !number->overflow;
}

std::string integerToText(Integer value) {
    return std::to_string(static_cast<int>(value));
}

} // namespace rt::inline library
