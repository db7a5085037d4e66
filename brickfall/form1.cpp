#include "form1.h"

namespace brickfall {
namespace {
#include "pictures/brick.xpm"
} // namespace

const std::span<const char* const> Form1::kBrick = brick_xpm;

Form1::Form1(rt::Environment& env) : rt::Form(env, kForm1Layout) {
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
