#pragma once
// Micek's Form1: the shared ball form with a 50 ms tick, no walls, and the aim line pulling
// the flying ball while it is shown.
#include "ball_form.h"

namespace micek {

class Form1 final : public ball::BallForm {
public:
    explicit Form1(rt::Environment& env);

private:
    void Form_MouseUp(rt::Integer button, rt::Integer shift, rt::Single x, rt::Single y) override;
    void Timer1_Timer() override;
};

} // namespace micek
