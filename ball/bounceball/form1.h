#pragma once
// bounceball's Form1: the shared ball form with a 25 ms tick that bounces off the edges.
#include "ball_form.h"

namespace bounceball {

class Form1 final : public ball::BallForm {
public:
    explicit Form1(rt::Environment& env);

private:
    void Form_MouseUp(rt::Integer button, rt::Integer shift, rt::Single x, rt::Single y) override;
    void Timer1_Timer() override;
};

} // namespace bounceball
