// Micek: the scene desktop/screenshots.sh renders after the window opens.
#include "desktop/screenshot_scene.h"
#include "ball/Micek/form1.h"
#include "ball/tests/screenshot_throw.h"

namespace screenshots {
namespace {

using namespace std::chrono_literals;

// Thrown, then steered: a button held in flight shows the line pulling the ball.
[[maybe_unused]] const bool registered =
    registerScene("Micek", [](XvfbSession& s, const QImage& start) {
        Layout<micek::Form1> l;
        const QPoint ball = l.centre(l.form.Micek);
        throwBall(s, ball, {40, 24}); // a quarter of it a tick: a short line
        const QImage flying = s.grabUntil(flownFrom(start, 40), 10s);
        const QPoint at = rt::testing::boundsOf(flying, kBallGreen).center();
        s.moveTo(at.x() + 60, at.y() - 90);
        s.press();
        const QImage held = s.grabUntil(
            [&](const QImage& now) {
                return rt::testing::countPixels(now, qRgb(0, 0, 0)) >
                       rt::testing::countPixels(flying, qRgb(0, 0, 0)) + 40;
            },
            10s);
        s.release();
        return held;
    });

} // namespace
} // namespace screenshots
