// carcrash for the desktop harnesses; its typical use is declared in ../use.json.
#include "carcrash/form1.h"
#include "desktop/programs.h"

namespace {

// The blue car has arrived and the red one has crashed into it: both timers are done.
[[maybe_unused]] const bool registered = desktop::registerProgram<carcrash::Form1>(
    "carcrash", [](rt::testing::Driver& d, carcrash::Form1& f) -> std::string {
        return desktop::Faults()
            .check(!d.timerRunning(f.Timer1), "the blue car is still driving")
            .check(!d.timerRunning(f.Timer2), "the red car is still driving")
            .check(f.scene().carsOverlap(), "the cars have not crashed");
    });

} // namespace
