// lapwatch: the scene desktop/screenshots.sh renders after the window opens.
#include "desktop/screenshot_scene.h"
#include "lapwatch/form1.h"

namespace screenshots {
namespace {

using namespace std::chrono_literals;

// Started and left running for a few seconds.
[[maybe_unused]] const bool registered =
    registerScene("lapwatch", [](XvfbSession& s, const QImage&) {
        Layout<lapwatch::Form1> l;
        const QPoint start = l.centre(l.form.cbStop);
        s.click(start.x(), start.y());
        return after(s, 3500ms);
    });

} // namespace
} // namespace screenshots
