/*
 * Registers the stopwatch with the desktop cases during static initialisation, giving its expected
 * tab order and a scene to play. The scene starts the count and advances 75 one-second ticks,
 * which must read one minute fifteen.
 */
#include "lapwatch/form1.h"
#include "program_cases.h"

#include <gtest/gtest.h>

namespace desktop_tests {
namespace {

using namespace std::chrono_literals;

// Started and left running for a minute and a quarter.
[[maybe_unused]] const bool registered =
    registerProgram<lapwatch::Form1>({.name = "lapwatch", .tabOrder = {"cbStart", "cbStop"}},
                                     [](rt::testing::Driver& d, lapwatch::Form1& f) {
                                         ASSERT_TRUE(d.click(f.cbStop));
                                         d.advance(75s);
                                         EXPECT_EQ(f.lbPocet.Caption.get(), "00:01:15");
                                     });

} // namespace
} // namespace desktop_tests
