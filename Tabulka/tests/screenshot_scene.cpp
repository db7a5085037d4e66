// Tabulka: the scene desktop/screenshots.sh renders after the window opens.
#include "desktop/screenshot_scene.h"
#include "Tabulka/form1.h"

namespace screenshots {
namespace {

using namespace std::chrono_literals;

// Three entries, the last of them the best: the table filled.
[[maybe_unused]] const bool registered =
    registerScene("Tabulka", [](XvfbSession& s, const QImage& start) {
        Layout<tabulka::Form1> l;
        const QRect rows = l.window.pixelRect(l.form.lbMisto1.bounds()) |
                           l.window.pixelRect(l.form.lbMisto3.bounds());
        QImage shown = start;
        for (auto [name, points] : {std::pair{"Eva", "120"}, {"Petr", "95"}, {"Jana", "130"}}) {
            const QPoint who = l.centre(l.form.tbJmeno);
            s.click(who.x(), who.y());
            s.type(name);
            const QPoint howMany = l.centre(l.form.tbBodu);
            s.click(howMany.x(), howMany.y());
            s.type(points);
            const QPoint vlozit = l.centre(l.form.cbVlozit);
            s.click(vlozit.x(), vlozit.y());
            shown = afterChange(s, shown, rows);
        }
        return shown;
    });

} // namespace
} // namespace screenshots
