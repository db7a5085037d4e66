// The greeting's text rules.
#include "greeting.h"

#include <gtest/gtest.h>

namespace greeter {
namespace {

// The four rows are all the combinations of the two flags, so swapping the flags or any two texts
// fails at least one row.
TEST(ComposeGreeting, ChoosesOneOfFourTextsAndAppendsTheName) {
    struct Case {
        rt::Boolean isDay, isStudent;
        const char* expected;
    };
    const Case cases[] = {
        {rt::kTrue, rt::kTrue, "Preji dobry den studentu jmenem X"},
        {rt::kTrue, rt::kFalse, "Preji dobry den studentce jmenem X"},
        {rt::kFalse, rt::kTrue, "Preji dobrou noc studentu jmenem X"},
        {rt::kFalse, rt::kFalse, "Preji dobrou noc studentce jmenem X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(composeGreeting(c.isDay, c.isStudent, "X"), c.expected);
}

// The fixed text brings one space of its own, so a name of three blanks leaves four at the end.
// The last row shows that an empty name is not refused here: the form asks nameMissing first.
TEST(ComposeGreeting, KeepsTheNameExactlyAsTyped) {
    const std::pair<const char*, const char*> cases[] = {
        {"   ", "Preji dobry den studentu jmenem    "},
        {"  Eva  ", "Preji dobry den studentu jmenem   Eva  "},
        {"Jiří Čermák", "Preji dobry den studentu jmenem Jiří Čermák"},
        {"", "Preji dobry den studentu jmenem "},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(composeGreeting(rt::kTrue, rt::kTrue, name), expected);
}

// A tab and a zero count as names too, since nothing is trimmed or read as a number.
TEST(NameMissing, OnlyTheEmptyTextIsMissing) {
    EXPECT_TRUE(nameMissing(""));
    for (const char* name : {" ", "\t", "x", "0"})
        EXPECT_FALSE(nameMissing(name)) << '"' << name << '"';
}

} // namespace
} // namespace greeter
