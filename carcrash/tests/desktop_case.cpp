#include "carcrash/form1.h"
#include "program_cases.h"

#include <gtest/gtest.h>

namespace desktop_tests {
namespace {

using namespace std::chrono_literals;

// The picture boxes take the focus too, the red car's first. The use: the blue car driven
// to the middle, then the red car sent in until they crash.
[[maybe_unused]] const bool registered = registerProgram<carcrash::Form1>(
    {.name = "carcrash", .tabOrder = {"Command1", "pbAuto1", "pbAuto0"}},
    [](rt::testing::Driver& d, carcrash::Form1& f) {
        d.press(300, 280);
        d.release(300, 280);
        ASSERT_TRUE(advanceUntil(
            d, [&] { return !d.timerRunning(f.Timer1); }, 50ms, 60s));
        ASSERT_TRUE(d.click(f.Command1));
        ASSERT_TRUE(advanceUntil(
            d, [&] { return !d.timerRunning(f.Timer2); }, 20ms, 60s));
        EXPECT_TRUE(f.scene().carsOverlap());
    });

} // namespace
} // namespace desktop_tests
