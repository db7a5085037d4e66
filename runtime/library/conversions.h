#pragma once
// Number and text conversions. Texts are UTF-8.
#include "locale.h"
#include "types.h"

#include <string>
#include <string_view>

namespace rt::inline library {

// Nearest Integer, halves to even (2.5 -> 2, 3.5 -> 4). Outside -32768..32767, NaN and the
// infinities throw OverflowError.
Integer nearestInteger(double value);

// Reads the whole text as a number in the locale (blanks around it allowed), then rounds
// as nearestInteger. Text that is no number throws TypeMismatchError; a number whose
// nearest Integer is out of range (or beyond a Double) throws OverflowError.
Integer textToInteger(std::string_view text, const Locale& locale);

// The longest number at the start of the text: leading blanks skipped, "." as the decimal
// point, an optional sign and exponent; 0 when there is none. A number beyond the range of
// a Double throws OverflowError.
double leadingNumber(std::string_view text);

// True when the whole text (blanks around it allowed) reads as a finite number in the
// locale; False for "" and any other text.
bool isNumeric(std::string_view text, const Locale& locale);

// Decimal digits, "-" before a negative value, no blank and no leading zeros.
std::string integerToText(Integer value);

// Text compare: equal when the same characters, case counts.
inline bool textEquals(std::string_view a, std::string_view b) {
    return a == b;
}

} // namespace rt::inline library
