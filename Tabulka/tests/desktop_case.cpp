/*
 * Registers the program with the shared desktop cases, giving its tab order and a script of three
 * entries. The points 120, 95 and 130 come in that order, so the last entry moves Eva to the
 * second row and Petr to the third.
 */
#include "Tabulka/form1.h"
#include "program_cases.h"

#include <gtest/gtest.h>

namespace desktop_tests {
namespace {

// Three entries, the last of them the best: the table filled.
[[maybe_unused]] const bool registered = registerProgram<tabulka::Form1>(
    {.name = "Tabulka", .tabOrder = {"tbJmeno", "tbBodu", "cbVlozit"}},
    [](rt::testing::Driver& d, tabulka::Form1& f) {
        for (auto [name, points] : {std::pair{"Eva", "120"}, {"Petr", "95"}, {"Jana", "130"}}) {
            ASSERT_TRUE(d.type(f.tbJmeno, name));
            ASSERT_TRUE(d.type(f.tbBodu, points));
            ASSERT_TRUE(d.click(f.cbVlozit));
        }
        EXPECT_TRUE(d.messages().empty());
        EXPECT_NE(f.lbMisto1.Caption.get().find("Jana"), std::string::npos);
        EXPECT_NE(f.lbMisto3.Caption.get().find("Petr"), std::string::npos);
    });

} // namespace
} // namespace desktop_tests
