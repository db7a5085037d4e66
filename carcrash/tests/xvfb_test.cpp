// The real carcrash binary in an X server of its own: the client area's size on screen, a
// real click on the form that ends with the blue car's centre on the pointer, and a press on
// "Spustit" dragged off it, which reaches nothing.
#include "testing/on_screen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

#include "../pictures/car_blue.xpm"

using namespace std::chrono_literals;
using rt::testing::boundsOf;
using rt::testing::countPixels;

const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

class CarcrashOnScreen : public rt::testing::ProgramOnScreen {};

TEST_F(CarcrashOnScreen, AClickOnTheFormDrivesTheBlueCarsCentreThere) {

    // Painted: white all over but for the button; the blue car waits out of sight.
    const QImage first = screen->grabUntil(
        [](const QImage& i) { return countPixels(i, kWhite) > i.width() * i.height() / 2; }, 10s);
    EXPECT_EQ(first.size(), QSize(625, 348));
    EXPECT_EQ(countPixels(first, kBlue), 0);

    // Where the blue pixels lie within the car picture.
    const QRect inPicture =
        boundsOf(QImage(car_blue_xpm).convertToFormat(QImage::Format_RGB32), kBlue);
    ASSERT_FALSE(inPicture.isEmpty());
    auto carAt = [&](const QImage& shot) {
        const QRect b = boundsOf(shot, kBlue);
        return b.size() == inPicture.size() ? b.topLeft() - inPicture.topLeft()
                                            : QPoint(-1000, -1000);
    };
    // Its centre is (Left + 64, Top + 30.5); Top 169.5 lands on a whole pixel either side.
    auto centredOnTarget = [&](const QImage& shot) {
        const QPoint car = carAt(shot);
        return car.x() + 64 == 300 && std::abs(car.y() + 30.5 - 200) <= 0.5;
    };

    screen->moveTo(300, 200); // the pointer may already stand where a click goes
    screen->click(300, 200);
    const QImage arrived = screen->grabUntil(centredOnTarget, 20s);
    const QPoint car = carAt(arrived);
    EXPECT_TRUE(centredOnTarget(arrived)) << "blue car at " << car.x() << ", " << car.y();
    EXPECT_TRUE(screen->programRunning());
}

// Command1 ("Spustit") covers pixels 8..151 by 8..47.
TEST_F(CarcrashOnScreen, APressSlidOffSpustitAimsNothingAndSlidBackOnClicksIt) {
    screen->grabUntil(
        [](const QImage& i) { return countPixels(i, kWhite) > i.width() * i.height() / 2; }, 10s);

    screen->drag({{80, 28}, {120, 40}, {175, 60}});            // released over the form
    screen->drag({{80, 28}, {175, 60}, {450, 280}, {80, 28}}); // off it and back: a click
    // The red car drives in from the right edge and out at the left, 76 of its ticks; a
    // blue car sent off by the first release would have come in and stood by then.
    bool redSeen = false, blueSeen = false;
    const QRgb kRed = qRgb(255, 0, 0);
    screen->grabUntil(
        [&](const QImage& i) {
            blueSeen = blueSeen || countPixels(i, kBlue) > 0;
            const bool red = countPixels(i, kRed) > 0;
            redSeen = redSeen || red;
            return redSeen && !red;
        },
        20s);
    EXPECT_TRUE(redSeen) << "the press slid back onto Spustit did not click it";
    EXPECT_FALSE(blueSeen) << "the press slid off Spustit sent the blue car";
    EXPECT_TRUE(screen->programRunning());
}

} // namespace
