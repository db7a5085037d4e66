#include "greeter/form1.h"
#include "program_cases.h"

#include <gtest/gtest.h>

namespace desktop_tests {
namespace {

// A name and both choices changed, then the greeting: only the end button is left to take
// the focus.
[[maybe_unused]] const bool registered = registerProgram<greeter::Form1>(
    {.name = "greeter",
     .tabOrder = {"cbPozdrav", "tbJmeno", "obDen", "obNoc", "obStudent", "obStudentka"},
     .tabOrderAfterUse = std::vector<std::string>{"cbKonec"}},
    [](rt::testing::Driver& d, greeter::Form1& f) {
        ASSERT_TRUE(d.type(f.tbJmeno, "Jana"));
        ASSERT_TRUE(d.select(f.obNoc));
        ASSERT_TRUE(d.select(f.obStudentka));
        ASSERT_TRUE(d.click(f.cbPozdrav));
        EXPECT_NE(f.lbPozdrav.Caption.get().find("Jana"), std::string::npos);
        EXPECT_TRUE(f.cbKonec.Visible);
    });

} // namespace
} // namespace desktop_tests
