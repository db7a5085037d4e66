/*
 * Connects the form's load and click events to the score table. A click hands the text of both
 * boxes to insertEntry; the two refusals show a message and return early, so the rows and boxes
 * stay as they were, while the other results refresh the three captions and empty the boxes.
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
    switch (table_.insertEntry(tbJmeno.Text.get(), tbBodu.Text.get(), locale())) {
    case InsertResult::Refused:
        MsgBox(kNoPointsMessage);
        return;
    case InsertResult::OutOfRange:
        MsgBox(kOutOfRangeMessage);
        return;
    case InsertResult::NotPlaced:
    case InsertResult::Place1:
    case InsertResult::Place2:
    case InsertResult::Place3:
        break;
    }
    lbMisto1.Caption = table_.rowText1();
    lbMisto2.Caption = table_.rowText2();
    lbMisto3.Caption = table_.rowText3();
    tbBodu.Text = "";
    tbJmeno.Text = "";
}

} // namespace tabulka
