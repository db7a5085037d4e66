/*
 * Declares the window with its controls, their positions in the layout and the score table behind
 * them. The controls are members built after the rt::Form base, which is why each can take *this
 * as its parent. The user's text goes from the two boxes through cbVlozit to table_, and the
 * table's row texts come back into the three lbMisto captions.
 */
#pragma once
// The score table's window: the table of three rows, and the name and points to enter.
#include "forms/form.h"
#include "score_table.h"

namespace tabulka {

inline const rt::Font kTextFont{.name = "MS Sans Serif", .size = 13.5, .charset = 238};
inline const rt::Font kHeadingFont{
    .name = "MS Sans Serif", .size = 13.5, .underline = true, .charset = 238};

inline constexpr const char* kNoPointsMessage = "Je treba zadat pocet bodu.";
// The limits are written out by hand and match the 16-bit range of rt::Integer, so a wider score
// type would need a new text here.
inline constexpr const char* kOutOfRangeMessage = "Počet bodů musí být číslo od -32768 do 32767.";

// clang-format off
inline const rt::FormLayout kForm1Layout{.caption = "Tabulka", .clientLeft = 60, .clientTop = 345,
    .clientWidth = 6240, .clientHeight = 4155, .startUpPosition = 3};
// clang-format on

class Form1 final : public rt::Form {
public:
    explicit Form1(rt::Environment& env);

    // clang-format off
    rt::Label Label6{*this, "Label6", {.left = 240, .top = 240, .width = 4095, .height = 375,
        .caption = "Výsledková listina:", .font = kHeadingFont}};
    rt::Label Label1{*this, "Label1", {.left = 720, .top = 720, .width = 1215, .height = 375,
        .caption = "1. místo:", .font = kTextFont, .alignment = 1}};
    rt::Label Label2{*this, "Label2", {.left = 720, .top = 1200, .width = 1215, .height = 375,
        .caption = "2. místo:", .font = kTextFont, .alignment = 1}};
    rt::Label Label3{*this, "Label3", {.left = 720, .top = 1680, .width = 1215, .height = 375,
        .caption = "3. místo:", .font = kTextFont, .alignment = 1}};
    // Form_Load writes no caption, so the three lbMisto labels show these literals until the first
    // accepted entry; they have to equal ScoreTable::kEmptyRow.
    rt::Label lbMisto1{*this, "lbMisto1", {.left = 2040, .top = 720, .width = 2175, .height = 375,
        .caption = "nikdo", .font = kTextFont}};
    rt::Label lbMisto2{*this, "lbMisto2", {.left = 2040, .top = 1200, .width = 2175, .height = 375,
        .caption = "nikdo", .font = kTextFont}};
    rt::Label lbMisto3{*this, "lbMisto3", {.left = 2040, .top = 1680, .width = 2175, .height = 375,
        .caption = "nikdo", .font = kTextFont}};
    rt::Line Line1{*this, "Line1", {.x1 = 120, .y1 = 2280, .x2 = 6000, .y2 = 2280},
        /*visible=*/true, "oddělovač"};
    rt::Label Label4{*this, "Label4", {.left = 240, .top = 2520, .width = 2175, .height = 375,
        .caption = "Jméno:", .font = kTextFont, .labelFor = "tbJmeno"}};
    rt::Label Label5{*this, "Label5", {.left = 2760, .top = 2520, .width = 2175, .height = 375,
        .caption = "Počet bodů:", .font = kTextFont, .labelFor = "tbBodu"}};
    // The tabIndex values 0, 1 and 2 run name, points, button, the order in which an entry is
    // made.
    rt::TextBox tbJmeno{*this, "tbJmeno", {.left = 240, .top = 2880, .width = 2175, .height = 465,
        .font = kTextFont, .tabIndex = 0}};
    rt::TextBox tbBodu{*this, "tbBodu", {.left = 2760, .top = 2880, .width = 1935, .height = 465,
        .font = kTextFont, .tabIndex = 1}};
    rt::CommandButton cbVlozit{*this, "cbVlozit", {.left = 240, .top = 3480,
        .width = 2415, .height = 495, .caption = "Vložit do tabulky", .font = kTextFont,
        .tabIndex = 2}};
    // clang-format on

    const ScoreTable& table() const { return table_; }

private:
    void Form_Load();
    void cbVlozit_Click();

    // Holds the scores and row texts. The captions are copies, so code that changes the table has
    // to write them again, as cbVlozit_Click does.
    ScoreTable table_;
};

} // namespace tabulka
