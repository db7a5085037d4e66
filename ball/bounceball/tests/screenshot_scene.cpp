// bounceball: the scene desktop/screenshots.sh renders after the window opens.
#include "desktop/screenshot_scene.h"
#include "ball/bounceball/form1.h"
#include "ball/tests/screenshot_throw.h"

namespace screenshots {
namespace {

using namespace std::chrono_literals;

// Thrown: the ball in flight between the walls.
[[maybe_unused]] const bool registered =
    registerScene("bounceball", [](XvfbSession& s, const QImage& start) {
        Layout<bounceball::Form1> l;
        throwBall(s, l.centre(l.form.Micek), {120, 72});
        return s.grabUntil(flownFrom(start, 150), 10s);
    });

} // namespace
} // namespace screenshots
