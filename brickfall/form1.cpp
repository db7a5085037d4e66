#include "form1.h"

namespace brickfall {
namespace {
#include "pictures/brick.xpm"

// clang-format off
const rt::FormLayout kLayout{.caption = "Form1", .clientLeft = 60, .clientTop = 345, .clientWidth = 10920, .clientHeight = 7500,
                             .startUpPosition = 3};
// clang-format on

} // namespace

const char* const* const Form1::kBrick = brick_xpm;

Form1::Form1(rt::Environment& env) : rt::Form(env, kLayout) {
    cbZobraz.Click = [this] { cbZobraz_Click(); };
    imCihla.Click = [this](rt::Integer index) { imCihla_Click(index); };
}

// The floor is the client area's height now; the window may have been resized.
void Form1::cbZobraz_Click() {
    const std::string refusal = pyramid_.buildFromText(tbPocet.Text.get(), locale(), ScaleHeight());
    if (!refusal.empty())
        MsgBox(refusal);
}

void Form1::imCihla_Click(rt::Integer index) {
    if (!pyramid_.removeBrick(index, ScaleHeight()))
        MsgBox(std::string(kWindowTooTall));
}

} // namespace brickfall
