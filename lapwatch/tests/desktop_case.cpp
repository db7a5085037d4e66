// lapwatch for the desktop harnesses; its typical use is declared in ../use.json.
#include "desktop/programs.h"
#include "lapwatch/form1.h"

namespace {

// Started: three whole seconds counted, and the buttons say what they do now.
[[maybe_unused]] const bool registered = desktop::registerProgram<lapwatch::Form1>(
    "lapwatch", [](rt::testing::Driver&, lapwatch::Form1& f) -> std::string {
        return desktop::Faults()
            .check(f.lbPocet.Caption.get() == "00:00:03", "the count is " + f.lbPocet.Caption.get())
            .check(f.cbStop.Caption.get() == "Stop",
                   "the start button says " + f.cbStop.Caption.get());
    });

} // namespace
