// greeter: the scene desktop/screenshots.sh renders after the window opens.
#include "desktop/screenshot_scene.h"
#include "greeter/form1.h"

namespace screenshots {
namespace {

using namespace std::chrono_literals;

// A name, night and a female student: the greeting in place of the inputs.
[[maybe_unused]] const bool registered =
    registerScene("greeter", [](XvfbSession& s, const QImage& start) {
        Layout<greeter::Form1> l;
        for (const rt::Control* c : {static_cast<rt::Control*>(&l.form.obNoc),
                                     static_cast<rt::Control*>(&l.form.obStudentka),
                                     static_cast<rt::Control*>(&l.form.tbJmeno)}) {
            const QPoint p = l.centre(*c);
            s.click(p.x(), p.y());
        }
        s.type("Eva");
        const QImage typed = afterChange(s, start);
        const QPoint pozdrav = l.centre(l.form.cbPozdrav);
        s.click(pozdrav.x(), pozdrav.y());
        return afterChange(s, typed, l.window.pixelRect(l.form.lbPozdrav.bounds()));
    });

} // namespace
} // namespace screenshots
