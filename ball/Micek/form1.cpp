#include "form1.h"

#include "steer.h"

namespace micek {

Form1::Form1(rt::Environment& env) : BallForm(env, 50) {}

void Form1::Form_MouseUp(rt::Integer, rt::Integer, rt::Single, rt::Single) {
    // During a flight the release only ends the pull: the ball goes on from the line's start.
    Cara.Visible = false;
    if (throwBall(state_, Cara.X1, Cara.Y1, Cara.X2, Cara.Y2, Micek.Width, Timer1.Enabled))
        Timer1.Enabled = true;
}

void Form1::Timer1_Timer() {
    placeImage(stepBall(state_));
    if (!Cara.Visible)
        return;
    PinLine();
    steerBall(state_, Cara.X1, Cara.Y1, Cara.X2, Cara.Y2);
}

} // namespace micek
