// brickfall: the scene desktop/screenshots.sh renders after the window opens.
#include "desktop/screenshot_scene.h"
#include "brickfall/form1.h"

namespace screenshots {
namespace {

using namespace std::chrono_literals;

// Six rows, then two neighbours of the bottom row clicked away: the brick on both falls.
[[maybe_unused]] const bool registered =
    registerScene("brickfall", [](XvfbSession& s, const QImage& start) {
        Layout<brickfall::Form1> l;
        const QPoint box = l.centre(l.form.tbPocet);
        s.click(box.x(), box.y());
        s.type("6");
        const QPoint zobraz = l.centre(l.form.cbZobraz);
        s.click(zobraz.x(), zobraz.y());
        QImage shown = afterChange(s, start, QRect(0, 100, 400, 400));
        // The same pyramid offscreen says where its bricks lie.
        l.d.type(l.form.tbPocet, "6");
        l.d.click(l.form.cbZobraz);
        const rt::Integer last = rt::Integer(l.form.imCihla.Count() - 1);
        for (const rt::Integer k :
             {rt::Integer(last - 2), rt::Integer(last - 3), rt::Integer(last - 5)}) {
            const QPoint brick = l.centre(l.form.imCihla[k]);
            l.d.click(l.form.imCihla[k]);
            s.click(brick.x(), brick.y());
            shown = afterChange(s, shown);
        }
        return shown;
    });

} // namespace
} // namespace screenshots
