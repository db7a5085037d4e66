#pragma once
// Form1 as both ball programs lay it out, with what they handle alike: the press that shows
// the aim line from the ball, the drag of its free end, and Reset. Each program gives its
// own release (MouseUp) and tick (Timer1).
#include "ball_state.h"
#include "forms/form.h"

namespace ball {

// The throw is a drag by design, and no key makes one: a screen reader's user is told so.
inline constexpr const char* kThrowByMouse =
    "Míček se hází jen myší: stiskněte tlačítko myši, táhněte mířicí čáru a pusťte.";

// clang-format off
inline const rt::FormLayout kForm1Layout{.caption = "Form1", .clientLeft = 60, .clientTop = 345,
    .clientWidth = 9420, .clientHeight = 6165, .startUpPosition = 3, .backColor = rt::kWhite,
    .accessibleDescription = kThrowByMouse};
// clang-format on

class BallForm : public rt::Form {
public:
    // The programs differ only in Timer1's interval, in milliseconds.
    BallForm(rt::Environment& env, int timerInterval);

    // clang-format off
    rt::CommandButton cbReset{*this, "cbReset", {.left = 7800, .top = 120,
        .width = 1455, .height = 495, .caption = "Reset"}};
    rt::Timer Timer1{*this, "Timer1", {.interval = 0, .enabled = false}}; // the program's interval
    rt::Line Cara{*this, "Cara", {.x1 = 9000, .y1 = 4080, .x2 = 9000, .y2 = 5280},
        /*visible=*/false, "mířicí čára"};
    rt::Image Micek{*this, "Micek", {.left = 4320, .top = 1800, .width = 315, .height = 315,
        .picture = kBall, .accessibleName = "míček", .accessibleDescription = kThrowByMouse}};
    // clang-format on

    const BallState& state() const { return state_; }

protected:
    void Form_MouseDown(rt::Integer button, rt::Integer shift, rt::Single x, rt::Single y);
    void Form_MouseMove(rt::Integer button, rt::Integer shift, rt::Single x, rt::Single y);
    virtual void Form_MouseUp(rt::Integer button, rt::Integer shift, rt::Single x,
                              rt::Single y) = 0;
    void cbReset_Click();
    virtual void Timer1_Timer() = 0;

    // Puts the line's start on the ball's centre as the image stands now.
    void PinLine();
    void placeImage(Point corner);

    BallState state_;

private:
    static const std::span<const char* const> kBall;
};

} // namespace ball
