// Micek for the desktop harnesses; its typical use is declared in ../use.json.
#include "ball/Micek/form1.h"
#include "desktop/programs.h"

namespace {

// Thrown: the ball in flight, away from where it stood.
[[maybe_unused]] const bool registered = desktop::registerProgram<micek::Form1>(
    "Micek", [](rt::testing::Driver& d, micek::Form1& f) -> std::string {
        return desktop::Faults()
            .check(d.timerRunning(f.Timer1), "the ball is not flying")
            .check(f.Micek.Left != 4320, "the ball has not left its place in the layout");
    });

} // namespace
