// What both ball programs share, run on each Form1 with the testing driver: the layout, the
// press and the drag of the aim line, presses that go to controls, and Reset.
#include "Micek/form1.h"
#include "bounceball/form1.h"
#include "testing/driver.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ball {
namespace {

using namespace std::chrono_literals;
using rt::kLeftButton;
using rt::kMiddleButton;
using rt::kRightButton;

template <class FormType> struct Program;
template <> struct Program<bounceball::Form1> {
    static constexpr const char* name = "bounceball";
    static constexpr int interval = 25;
};
template <> struct Program<micek::Form1> {
    static constexpr const char* name = "Micek";
    static constexpr int interval = 50;
};

template <class FormType> class BallForm : public ::testing::Test {
protected:
    BallForm() { d.start(f); }

    void tick(int n = 1) { d.advance(std::chrono::milliseconds(Program<FormType>::interval * n)); }
    // A press on the form away from the ball, a drag and a release: a throw.
    void throwTo(rt::Single x, rt::Single y) {
        d.press(3000, 4500);
        d.move(x, y);
        d.release(x, y);
    }
    void expectLine(rt::Single x1, rt::Single y1, rt::Single x2, rt::Single y2) {
        EXPECT_EQ(f.Cara.X1, x1);
        EXPECT_EQ(f.Cara.Y1, y1);
        EXPECT_EQ(f.Cara.X2, x2);
        EXPECT_EQ(f.Cara.Y2, y2);
    }
    void expectImageAt(rt::Single left, rt::Single top) {
        EXPECT_EQ(f.Micek.Left, left);
        EXPECT_EQ(f.Micek.Top, top);
    }

    rt::testing::Driver d{Program<FormType>::name};
    FormType f{d.env()};
};

using Programs = ::testing::Types<bounceball::Form1, micek::Form1>;
TYPED_TEST_SUITE(BallForm, Programs);

TYPED_TEST(BallForm, IsLaidOutAsPlaced) {
    auto& f = this->f;
    EXPECT_EQ(f.Caption.get(), "Form1");
    EXPECT_EQ(f.BackColor.get(), rt::kWhite);
    EXPECT_EQ(f.scaleMode(), rt::ScaleMode::Twips);
    EXPECT_EQ(f.layout().startUpPosition, 3);
    EXPECT_EQ(f.layout().clientLeft, 60);
    EXPECT_EQ(f.layout().clientTop, 345);
    EXPECT_EQ(f.ScaleWidth(), 9420);
    EXPECT_EQ(f.ScaleHeight(), 6165);

    const std::list<rt::Control*> order{&f.cbReset, &f.Cara, &f.Micek};
    EXPECT_EQ(f.controls(), order);
    EXPECT_EQ(f.cbReset.Left, 7800);
    EXPECT_EQ(f.cbReset.Top, 120);
    EXPECT_EQ(f.cbReset.Width, 1455);
    EXPECT_EQ(f.cbReset.Height, 495);
    EXPECT_EQ(f.cbReset.Caption.get(), "Reset");
    EXPECT_EQ(f.cbReset.Font.get(), rt::Font{});
    EXPECT_EQ(f.Timer1.Interval, Program<TypeParam>::interval);
    EXPECT_FALSE(f.Timer1.Enabled);
    EXPECT_FALSE(this->d.timerRunning(f.Timer1));
    EXPECT_FALSE(f.Cara.Visible);
    this->expectLine(9000, 4080, 9000, 5280);
    this->expectImageAt(4320, 1800);
    EXPECT_EQ(f.Micek.Width, 315);
    EXPECT_EQ(f.Micek.Height, 315);
    EXPECT_EQ(f.state().ballCentre, (Vector2{0, 0}));
    EXPECT_EQ(f.state().ballVelocity, (Vector2{0, 0}));
    EXPECT_EQ(f.state().ballRadius, 0);
    EXPECT_EQ(f.focused(), &f.cbReset);
}

TYPED_TEST(BallForm, ThePictureIsAGreenDiscInABlackOutlineOnWhite) {
    const rt::Picture& p = this->f.Micek.Picture.get();
    ASSERT_EQ(p.width(), 21);
    ASSERT_EQ(p.height(), 21);
    constexpr std::uint32_t white = 0xFFFFFFFF, black = 0xFF000000, green = 0xFF008000;
    auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x > 20 || y > 20 ? white : p.pixel(x, y);
    };
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            const std::uint32_t c = p.pixel(x, y);
            ASSERT_TRUE(c == white || c == black || c == green) << x << "," << y;
            // Round: the same when mirrored either way or turned a quarter.
            EXPECT_EQ(c, p.pixel(20 - x, y));
            EXPECT_EQ(c, p.pixel(x, 20 - y));
            EXPECT_EQ(c, p.pixel(y, x));
            bool nextToWhite = false, nextToGreen = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    nextToWhite |= at(x + dx, y + dy) == white;
                    nextToGreen |= at(x + dx, y + dy) == green;
                }
            // The outline closes the disc, no green touching white across a side, and is one
            // pixel wide: each of its pixels has the disc on one side and white on the other.
            if (c == green) {
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    EXPECT_NE(at(x + dx, y + dy), white) << x << "," << y;
            }
            if (c == black) {
                EXPECT_TRUE(nextToWhite && nextToGreen) << x << "," << y;
            }
        }
    for (auto [x, y] : {std::pair{0, 0}, {20, 0}, {0, 20}, {20, 20}})
        EXPECT_EQ(p.pixel(x, y), white);
    EXPECT_EQ(p.pixel(10, 10), green);
    EXPECT_EQ(p.pixel(0, 10), black);
    EXPECT_EQ(p.pixel(10, 0), black);
}

TYPED_TEST(BallForm, APressShowsTheLineFromTheBallAndTheLeftButtonDragsItsEnd) {
    this->d.press(3000, 4500);
    EXPECT_TRUE(this->f.Cara.Visible);
    this->expectLine(4477.5f, 1957.5f, 3000, 4500);
    this->d.move(3100.25f, 4600.75f);
    this->expectLine(4477.5f, 1957.5f, 3100.25f, 4600.75f);
    // Nothing moves while the button is held: the timer is off until a release.
    this->tick(40);
    this->expectImageAt(4320, 1800);
    this->expectLine(4477.5f, 1957.5f, 3100.25f, 4600.75f);
}

TYPED_TEST(BallForm, OtherButtonsShowTheLineButDragNothing) {
    for (rt::Integer button : {kRightButton, kMiddleButton}) {
        rt::testing::Driver d{Program<TypeParam>::name};
        TypeParam f(d.env());
        d.start(f);
        d.press(3000, 4500, button);
        EXPECT_TRUE(f.Cara.Visible) << button;
        EXPECT_EQ(f.Cara.X1, 4477.5f) << button;
        EXPECT_EQ(f.Cara.Y1, 1957.5f) << button;
        d.move(3500, 5000);
        EXPECT_EQ(f.Cara.X2, 3000) << button;
        EXPECT_EQ(f.Cara.Y2, 4500) << button;
    }
}

TYPED_TEST(BallForm, OnlyTheLeftButtonAloneDrags) {
    auto& f = this->f;
    this->d.press(3000, 4500);
    this->d.press(3200, 4700, kRightButton); // a second press moves the end again
    this->expectLine(4477.5f, 1957.5f, 3200, 4700);
    this->d.move(3500, 5000); // buttons 3: left and right
    this->expectLine(4477.5f, 1957.5f, 3200, 4700);
    this->d.release(3500, 5000, kRightButton);
    this->d.move(3600, 5100); // the left one alone again
    this->expectLine(4477.5f, 1957.5f, 3600, 5100);
    // A move with no button held changes nothing, and the drag ignores Visible.
    f.MouseMove(0, 0, 10, 10);
    this->expectLine(4477.5f, 1957.5f, 3600, 5100);
    f.Cara.Visible = false;
    f.MouseMove(kLeftButton, 0, 20, 30);
    EXPECT_FALSE(f.Cara.Visible);
    this->expectLine(4477.5f, 1957.5f, 20, 30);
}

TYPED_TEST(BallForm, APressOnTheBallGoesToItsImageAndStartsNoAim) {
    auto& f = this->f;
    this->d.press(4477.5f, 1957.5f);
    this->d.move(5000, 3000);
    this->d.release(5000, 3000);
    EXPECT_FALSE(f.Cara.Visible);
    this->expectLine(9000, 4080, 9000, 5280);
    EXPECT_FALSE(this->d.timerRunning(f.Timer1));
    EXPECT_EQ(f.state().ballRadius, 0);
}

TYPED_TEST(BallForm, TheLineTakesNoPresses) {
    auto& f = this->f;
    // Shown, as a release that never reached the form leaves it, and slanted, so that a
    // point on it lies inside its bounds, away from the ball and the button.
    f.Cara.Visible = true;
    f.Cara.X1 = 3000;
    f.Cara.Y1 = 3000;
    f.Cara.X2 = 5000;
    f.Cara.Y2 = 5000;
    this->d.press(4000, 4000, kRightButton);
    this->expectLine(4477.5f, 1957.5f, 4000, 4000); // the form's press, from the ball
}

TYPED_TEST(BallForm, ResetWhileFlyingStopsTheBallAtTheCorner) {
    auto& f = this->f;
    this->throwTo(5277.5f, 2757.5f);
    this->tick(3);
    const BallState flown = f.state();
    ASSERT_NE(f.Micek.Left, 4320);
    EXPECT_TRUE(this->d.click(f.cbReset));
    EXPECT_FALSE(f.Timer1.Enabled);
    EXPECT_FALSE(this->d.timerRunning(f.Timer1));
    this->expectImageAt(1000, 1000);
    this->tick(10);
    this->expectImageAt(1000, 1000);
    // The state keeps the last flight's values.
    EXPECT_EQ(f.state().ballCentre, flown.ballCentre);
    EXPECT_EQ(f.state().ballVelocity, flown.ballVelocity);
    // The next press pins the line to the image where Reset put it.
    this->d.press(3000, 4500);
    this->expectLine(1157.5f, 1157.5f, 3000, 4500);
}

TYPED_TEST(BallForm, ResetWhileStandingMovesTheBallAllTheSame) {
    auto& f = this->f;
    EXPECT_TRUE(this->d.click(f.cbReset));
    this->expectImageAt(1000, 1000);
    EXPECT_FALSE(this->d.timerRunning(f.Timer1));
    EXPECT_EQ(f.state().ballCentre, (Vector2{0, 0}));
    EXPECT_FALSE(f.Cara.Visible);
    this->expectLine(9000, 4080, 9000, 5280);
}

TYPED_TEST(BallForm, ResetWhileTheLineIsShownLeavesItShownWhereItWas) {
    auto& f = this->f;
    this->throwTo(5277.5f, 2757.5f);
    this->tick(2);
    this->d.press(3000, 4500, kRightButton);
    const rt::Single x1 = f.Cara.X1, y1 = f.Cara.Y1;
    EXPECT_TRUE(this->d.click(f.cbReset));
    EXPECT_TRUE(f.Cara.Visible);
    this->expectLine(x1, y1, 3000, 4500);
    this->expectImageAt(1000, 1000);
    this->tick(5); // stopped: no tick pins the line to the moved ball
    this->expectLine(x1, y1, 3000, 4500);
}

} // namespace
} // namespace ball
