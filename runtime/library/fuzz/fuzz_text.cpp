// Any bytes as a text: the number rules agree with each other and throw only their own
// errors. The bytes also go through the date patterns, which may come from the system.
#include "library/conversions.h"
#include "library/dates.h"
#include "library/errors.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace rt;

void require(bool condition) {
    if (!condition)
        __builtin_trap();
}

// leadingNumber gives a finite value or throws OverflowError, nothing else.
std::optional<double> leading(std::string_view text) {
    try {
        const double v = leadingNumber(text);
        require(std::isfinite(v));
        return v;
    } catch (const OverflowError&) {
        return std::nullopt;
    } catch (...) {
        __builtin_trap();
    }
}

enum class Outcome { Value, TypeMismatch, Overflow };

void checkLocale(std::string_view text, const Locale& locale) {
    Outcome outcome = Outcome::Value;
    Integer value = 0;
    try {
        value = textToInteger(text, locale);
    } catch (const TypeMismatchError&) {
        outcome = Outcome::TypeMismatch;
    } catch (const OverflowError&) {
        outcome = Outcome::Overflow;
    } catch (...) {
        __builtin_trap();
    }

    const bool numeric = isNumeric(text, locale);
    if (outcome == Outcome::TypeMismatch)
        require(!numeric);
    leading(text);
    if (outcome == Outcome::TypeMismatch)
        return;

    // The text is one number with blanks around it, so with the separator written as '.'
    // leadingNumber reads the same value: finite exactly when the text is numeric.
    std::string dotted(text);
    for (char& c : dotted)
        if (c == locale.decimalSeparator)
            c = '.';
    const std::optional<double> parsed = leading(dotted);
    require(parsed.has_value() == numeric);
    if (!numeric) {
        require(outcome == Outcome::Overflow);
        return;
    }
    try {
        const Integer expected = nearestInteger(*parsed);
        require(outcome == Outcome::Value && value == expected);
        require(textToInteger(integerToText(value), locale) == value);
    } catch (const OverflowError&) {
        require(outcome == Outcome::Overflow);
    }
}

// The first eight bytes as a date value, the rest as a pattern.
void checkPattern(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double))
        return;
    double value;
    std::memcpy(&value, data, sizeof value);
    const std::string_view pattern(reinterpret_cast<const char*>(data) + sizeof value,
                                   size - sizeof value);
    const bool inRange = std::isfinite(value) && std::fabs(value) <= 3e6;
    try {
        formatDateValue(value, pattern);
        dateToText(value, Locale{',', std::string(pattern), std::string(pattern)});
        require(formatHhMmSs(value).size() == 8);
        require(inRange);
    } catch (const OverflowError&) {
        require(!inRange);
    } catch (...) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkLocale(text, Locale::english());
    checkLocale(text, Locale::czech());
    checkPattern(data, size);
    return 0;
}
