/*
 * Answers a click on cbPozdrav with an error message when the name is empty, and otherwise with a
 * greeting that takes the inputs' place; a click on cbKonec ends the program.
 */
#include "form1.h"

#include "greeting.h"

namespace greeter {

Form1::Form1(rt::Environment& env) : rt::Form(env, kForm1Layout) {
    cbPozdrav.Click = [this] { cbPozdrav_Click(); };
    cbKonec.Click = [this] { cbKonec_Click(); };
}

void Form1::cbPozdrav_Click() {
    if (nameMissing(tbJmeno.Text.get())) {
        MsgBox(kNoNameMessage, rt::MessageStyle::Critical, kNoNameTitle);
        return;
    }
    // The tests hold this order: inputs away, cbKonec shown, then the caption.
    tbJmeno.Visible = false;
    fmCas.Visible = false;
    fmKdo.Visible = false;
    lbJmeno.Visible = false;
    cbPozdrav.Visible = false;
    cbKonec.Visible = true;
    const rt::Boolean isDay = rt::toBoolean(obDen.Value);
    const rt::Boolean isStudent = rt::toBoolean(obStudent.Value);
    lbPozdrav.Caption = composeGreeting(isDay, isStudent, tbJmeno.Text.get());
    Announce(lbPozdrav.Caption);
}

void Form1::cbKonec_Click() {
    End();
}

} // namespace greeter
