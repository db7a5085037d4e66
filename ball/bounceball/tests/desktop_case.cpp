// bounceball for the desktop harnesses; its typical use is declared in ../use.json.
#include "ball/bounceball/form1.h"
#include "desktop/programs.h"

namespace {

// Thrown: the ball in flight, away from where it stood.
[[maybe_unused]] const bool registered = desktop::registerProgram<bounceball::Form1>(
    "bounceball", [](rt::testing::Driver& d, bounceball::Form1& f) -> std::string {
        return desktop::Faults()
            .check(d.timerRunning(f.Timer1), "the ball is not flying")
            .check(f.Micek.Left != 4320, "the ball has not left its place in the layout");
    });

} // namespace
