// carcrash: the scene desktop/screenshots.sh renders after the window opens.
#include "desktop/screenshot_scene.h"
#include "carcrash/form1.h"

namespace screenshots {
namespace {

using namespace std::chrono_literals;

// The blue car driven toward the middle, then the red car sent in until they crash.
[[maybe_unused]] const bool registered =
    registerScene("carcrash", [](XvfbSession& s, const QImage& start) {
        Layout<carcrash::Form1> l;
        s.click(300, 280);
        const QImage arrived = afterChange(s, start);
        s.click(l.centre(l.form.Command1).x(), l.centre(l.form.Command1).y());
        return afterChange(s, arrived);
    });

} // namespace
} // namespace screenshots
