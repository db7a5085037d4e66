#include "brickfall/form1.h"
#include "program_cases.h"

#include <gtest/gtest.h>

namespace desktop_tests {
namespace {

// A pyramid of six rows, then two neighbours in its bottom row clicked away: the brick that
// rested on both falls to the floor.
[[maybe_unused]] const bool registered = registerProgram<brickfall::Form1>(
    {.name = "brickfall", .tabOrder = {"tbPocet", "cbZobraz"}},
    [](rt::testing::Driver& d, brickfall::Form1& f) {
        ASSERT_TRUE(d.type(f.tbPocet, "6"));
        ASSERT_TRUE(d.click(f.cbZobraz));
        const rt::Integer last = rt::Integer(f.imCihla.Count() - 1);
        ASSERT_GE(last, 20);
        const rt::Integer resting = rt::Integer(last - 8); // on last - 3 and last - 2
        const rt::Single topBefore = f.imCihla[resting].Top;
        ASSERT_TRUE(d.click(f.imCihla[rt::Integer(last - 2)]));
        ASSERT_TRUE(d.click(f.imCihla[rt::Integer(last - 3)]));
        EXPECT_TRUE(d.messages().empty());
        EXPECT_EQ(f.imCihla[resting].Top, topBefore + f.imCihla[0].Height.get());
    });

} // namespace
} // namespace desktop_tests
