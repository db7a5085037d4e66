#include "form1.h"

#include <string>
#include <vector>

namespace brickfall {
namespace {
#include "pictures/brick.xpm"

// "Postaveny 3 cihly.", as Czech counts them.
std::string bricksBuilt(rt::Integer n) {
    const std::string count = std::to_string(n);
    if (n == 1)
        return "Postavena 1 cihla.";
    if (n >= 2 && n <= 4)
        return "Postaveny " + count + " cihly.";
    return "Postaveno " + count + " cihel.";
}

// "Cihla 5 zmizela, spadly cihly 2, 4."
std::string brickRemoved(rt::Integer index, const std::vector<rt::Integer>& fell) {
    std::string text = "Cihla " + std::to_string(index) + " zmizela, ";
    if (fell.empty())
        return text + "žádná nespadla.";
    text += fell.size() == 1 ? "spadla cihla " : "spadly cihly ";
    for (std::size_t i = 0; i < fell.size(); ++i)
        text += (i ? ", " : "") + std::to_string(fell[i]);
    return text + ".";
}

} // namespace

const std::span<const char* const> Form1::kBrick = brick_xpm;

Form1::Form1(rt::Environment& env) : rt::Form(env, kForm1Layout) {
    cbZobraz.Click = [this] { cbZobraz_Click(); };
    imCihla.Click = [this](rt::Integer index) { imCihla_Click(index); };
}

// The floor is the client area's height now; the window may have been resized.
void Form1::cbZobraz_Click() {
    const std::string refusal = pyramid_.buildFromText(tbPocet.Text.get(), locale(), ScaleHeight());
    if (!refusal.empty()) {
        MsgBox(refusal);
        return;
    }
    Announce(bricksBuilt(pyramid_.brickCount()));
}

// A brick clicked away: those above it (lower indexes) that rested on it may fall; those that
// moved are heard by number.
void Form1::imCihla_Click(rt::Integer index) {
    std::vector<rt::Single> before;
    for (rt::Integer k = 0; k < index; ++k)
        before.push_back(imCihla[k].Top);
    if (!pyramid_.removeBrick(index, ScaleHeight())) {
        MsgBox(std::string(kWindowTooTall));
        return;
    }
    std::vector<rt::Integer> fell;
    for (rt::Integer k = 0; k < index; ++k)
        if (imCihla[k].Top != before[std::size_t(k)])
            fell.push_back(k);
    Announce(brickRemoved(index, fell));
}

} // namespace brickfall
