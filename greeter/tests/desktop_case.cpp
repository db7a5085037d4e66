// greeter for the desktop harnesses; its typical use is declared in ../use.json.
#include "desktop/programs.h"
#include "greeter/form1.h"

namespace {

// The greeting in place of the inputs: only the end button is left to take the focus.
[[maybe_unused]] const bool registered = desktop::registerProgram<greeter::Form1>(
    "greeter", [](rt::testing::Driver&, greeter::Form1& f) -> std::string {
        return desktop::Faults()
            .check(f.lbPozdrav.Caption.get().find("Eva") != std::string::npos,
                   "no greeting for Eva: " + f.lbPozdrav.Caption.get())
            .check(f.cbKonec.Visible, "Konec is not shown")
            .check(!f.cbPozdrav.Visible, "Pozdrav is still shown");
    });

} // namespace
