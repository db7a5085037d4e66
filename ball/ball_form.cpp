/*
 * Wires the form's events to their handlers and moves the aim line and the ball's image. A press
 * pins the line's start to the ball and a drag moves its end; the derived form's release and tick
 * then work from those ends and the state.
 */
#include "ball_form.h"

namespace ball {
namespace {
#include "pictures/ball.xpm"
} // namespace

const std::span<const char* const> BallForm::kBall = ball_xpm;

BallForm::BallForm(rt::Environment& env, int timerInterval) : rt::Form(env, kForm1Layout) {
    Timer1.Interval = timerInterval;
    MouseDown = [this](rt::Integer b, rt::Integer s, rt::Single x, rt::Single y) {
        Form_MouseDown(b, s, x, y);
    };
    MouseMove = [this](rt::Integer b, rt::Integer s, rt::Single x, rt::Single y) {
        Form_MouseMove(b, s, x, y);
    };
    // The program's own handlers; no event comes before the form is whole.
    MouseUp = [this](rt::Integer b, rt::Integer s, rt::Single x, rt::Single y) {
        Form_MouseUp(b, s, x, y);
    };
    cbReset.Click = [this] { cbReset_Click(); };
    Timer1.OnTimer = [this] { Timer1_Timer(); };
}

void BallForm::Form_MouseDown(rt::Integer, rt::Integer, rt::Single x, rt::Single y) {
    Cara.Visible = true;
    PinLine();
    Cara.X2 = x;
    Cara.Y2 = y;
}

void BallForm::Form_MouseMove(rt::Integer button, rt::Integer, rt::Single x, rt::Single y) {
    // The left button alone drags; with another one held it does not.
    if (button != rt::kLeftButton)
        return;
    Cara.X2 = x;
    Cara.Y2 = y;
}

void BallForm::cbReset_Click() {
    // Without this the next tick would place the image from the state again and undo the move.
    Timer1.Enabled = false;
    Micek.Top = 1000;
    Micek.Left = 1000;
}

void BallForm::PinLine() {
    // Read from the image, since Reset moves it without touching the state. At 4320, 1800 and 315
    // square, the centre is 4477.5, 1957.5.
    const Point centre = ballCentreFromImage(Micek.Left, Micek.Top, Micek.Width, Micek.Height);
    Cara.X1 = centre.x;
    Cara.Y1 = centre.y;
}

void BallForm::placeImage(Point corner) {
    Micek.Left = corner.x;
    Micek.Top = corner.y;
}

} // namespace ball
