// Tabulka for the desktop harnesses; its typical use is declared in ../use.json.
#include "Tabulka/form1.h"
#include "desktop/programs.h"

namespace {

// Three entries, the last of them the best: ranked with no message box.
[[maybe_unused]] const bool registered = desktop::registerProgram<tabulka::Form1>(
    "Tabulka", [](rt::testing::Driver& d, tabulka::Form1& f) -> std::string {
        return desktop::Faults()
            .check(d.messages().empty(), "a message box came up")
            .check(f.lbMisto1.Caption.get().find("Jana") != std::string::npos,
                   "first: " + f.lbMisto1.Caption.get())
            .check(f.lbMisto3.Caption.get().find("Petr") != std::string::npos,
                   "third: " + f.lbMisto3.Caption.get());
    });

} // namespace
