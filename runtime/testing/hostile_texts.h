#pragma once
// Texts a user might type, or paste, that a program must survive: one list for every text
// box of every program.
#include <string>
#include <vector>

namespace rt::testing {

struct HostileText {
    std::string name; // for test output: the text itself may be a megabyte
    std::string text;
};

const std::vector<HostileText>& hostileTexts();

} // namespace rt::testing
