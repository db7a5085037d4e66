#include "form1.h"

#include "bounce.h"

namespace bounceball {

Form1::Form1(rt::Environment& env) : BallForm(env, 25) {}

void Form1::Form_MouseUp(rt::Integer, rt::Integer, rt::Single, rt::Single) {
    // The line keeps its ends while hidden; the throw reads them after hiding it.
    Cara.Visible = false;
    throwBall(state_, Cara.X1, Cara.Y1, Cara.X2, Cara.Y2, Micek.Width);
    Timer1.Enabled = true;
}

void Form1::Timer1_Timer() {
    placeImage(stepBall(state_, ScaleWidth(), ScaleHeight()));
    if (Cara.Visible)
        PinLine();
}

} // namespace bounceball
