#pragma once
// The numeric types the programs are written in.
#include <cstdint>

namespace rt::inline library {

using Integer = std::int16_t; // 16-bit signed, -32768..32767
using Single = float;         // 32-bit IEEE
using Double = double;        // 64-bit IEEE
using Boolean = std::int16_t; // 16-bit: True is -1, False is 0
using DateValue = double;     // days since 30 December 1899, the time of day as the fraction

inline constexpr Boolean kTrue = -1;
inline constexpr Boolean kFalse = 0;

constexpr Boolean toBoolean(bool b) {
    return b ? kTrue : kFalse;
}
constexpr bool isTrue(Boolean b) {
    return b != kFalse;
}

// Bitwise complement, as Not on a 16-bit Boolean.
constexpr Boolean booleanNot(Boolean b) {
    return static_cast<Boolean>(~b);
}

// Narrow a double-precision result to a Single, to the nearest (ties to even).
constexpr Single toSingle(double d) {
    return static_cast<Single>(d);
}

} // namespace rt::inline library
