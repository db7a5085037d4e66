/*
 * Holds one list of named awkward strings, built on the first call and kept from then on, so that
 * callers can share it by reference without building the megabyte texts again.
 */
#include "hostile_texts.h"

namespace rt::testing {

const std::vector<HostileText>& hostileTexts() {
    static const std::vector<HostileText> texts = [] {
        using namespace std::string_literals;
        // The NUL text needs its s suffix to keep all three bytes, since a plain literal would end
        // at the NUL. It is written in two pieces because "\02" would be read as a single octal
        // escape.
        return std::vector<HostileText>{
            {"empty", ""},
            {"blanks", "   \t "},
            {"megabyte of digits", std::string(1 << 20, '7')},
            {"megabyte of letters", std::string(1 << 20, 'x')},
            {"NUL", "1\0"s
                    "2"},
            {"control characters", "\x01\x02\b\r\n\x1b[2J\x7f"},
            {"right-to-left marks", "\u200F12\u202E34\u202C"},
            {"combining marks", "1\u0301\u0308"},
            {"emoji", "\U0001F600\U0001F46A"},
            {"fullwidth digits", "\uFF11\uFF12"},
            {"Arabic-Indic digits", "\u0661\u0662"},
            {"1e999", "1e999"},
            {"-0", "-0"},
            {"NaN", "NaN"},
            {"inf", "inf"},
            {"0x10", "0x10"},
            {"&H10", "&H10"},
            {"1,5", "1,5"},
            {"1.5", "1.5"},
            {"--1", "--1"},
            {"+-1", "+-1"},
            {"1e-400", "1e-400"},
            {"32767.5", "32767.5"},
            {"-32768.5", "-32768.5"},
            {"3,5e2", "3,5e2"},
            {"invalid UTF-8", "\xC3\x28\xFF\xFE"},
        };
    }();
    return texts;
}

} // namespace rt::testing
