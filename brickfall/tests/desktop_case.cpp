// brickfall for the desktop harnesses; its typical use is declared in ../use.json.
#include "brickfall/form1.h"
#include "desktop/programs.h"

namespace {

// Six rows are 21 bricks; of the two clicked away in the bottom row, 18 and 17, brick 12
// rested on both and has fallen one row, onto the floor.
[[maybe_unused]] const bool registered = desktop::registerProgram<brickfall::Form1>(
    "brickfall", [](rt::testing::Driver& d, brickfall::Form1& f) -> std::string {
        desktop::Faults faults;
        faults.check(d.messages().empty(), "a message box came up")
            .check(f.imCihla.Count() == 21, "not 21 bricks: " + std::to_string(f.imCihla.Count()));
        if (f.imCihla.Count() == 21)
            faults.check(!f.imCihla[17].Visible && !f.imCihla[18].Visible, "a clicked brick stays")
                .check(f.imCihla[12].Top == f.imCihla[19].Top, "brick 12 did not fall to the floor")
                .check(f.imCihla[13].Top < f.imCihla[19].Top, "brick 13 fell");
        return faults;
    });

} // namespace
