#include "ball/bounceball/form1.h"
#include "program_cases.h"

#include <gtest/gtest.h>

namespace desktop_tests {
namespace {

using namespace std::chrono_literals;

// An aim line dragged out and let go: the ball in flight, a few ticks on.
[[maybe_unused]] const bool registered =
    registerProgram<bounceball::Form1>({.name = "bounceball", .tabOrder = {"cbReset"}},
                                       [](rt::testing::Driver& d, bounceball::Form1& f) {
                                           const rt::Single left = f.Micek.Left;
                                           d.press(3000, 4500);
                                           d.move(5277.5f, 2757.5f);
                                           d.release(5277.5f, 2757.5f);
                                           d.advance(25ms * 12);
                                           EXPECT_TRUE(d.timerRunning(f.Timer1));
                                           EXPECT_NE(f.Micek.Left, left);
                                       });

} // namespace
} // namespace desktop_tests
