/*
 * Ties the form's load and button events to the score table. A click hands both typed texts to the
 * table, and its answer decides whether a message box ends the handling or the rows are redrawn
 * and the result announced.
 */
#include "form1.h"

namespace tabulka {

Form1::Form1(rt::Environment& env) : rt::Form(env, kForm1Layout) {
    Load = [this] { Form_Load(); };
    cbVlozit.Click = [this] { cbVlozit_Click(); };
}

void Form1::Form_Load() {
    table_.resetScores();
}

void Form1::cbVlozit_Click() {
    std::string told;
    switch (table_.insertEntry(tbJmeno.Text.get(), tbBodu.Text.get(), locale())) {
    case InsertResult::Refused:
        // Returning here skips the clearing below, so the typed texts stay for correction.
        MsgBox(kNoPointsMessage);
        return;
    case InsertResult::OutOfRange:
        MsgBox(kOutOfRangeMessage);
        return;
    case InsertResult::NotPlaced:
        told = "Na místo v tabulce to nestačí.";
        break;
    case InsertResult::Place1:
        told = table_.rowText1() + " na 1. místě.";
        break;
    case InsertResult::Place2:
        told = table_.rowText2() + " na 2. místě.";
        break;
    case InsertResult::Place3:
        told = table_.rowText3() + " na 3. místě.";
        break;
    }
    // All three rows are copied, since a new entry can push lower ones down.
    lbMisto1.Caption = table_.rowText1();
    lbMisto2.Caption = table_.rowText2();
    lbMisto3.Caption = table_.rowText3();
    tbBodu.Text = "";
    tbJmeno.Text = "";
    Announce(told);
}

} // namespace tabulka
