// Renders each program's window to docs/: as it opens, and after a typical use driven with
// real pointer and key events in an X server of its own (Xvfb). The places to click come
// from the program's own Form1, laid out offscreen by the same Qt layer.
//
//   desktop_screenshots <out-dir> <bin-dir>
//
// writes <out-dir>/<program>-start.png and <out-dir>/<program>-used.png. Built on demand
// (desktop/screenshots.sh); it is a tool, not a test.
#include "qt/form_window.h"
#include "testing/driver.h"
#include "testing/qt_app.h"
#include "testing/xvfb.h"

#ifdef HAVE_carcrash
#include "carcrash/form1.h"
#endif
#ifdef HAVE_brickfall
#include "brickfall/form1.h"
#endif
#ifdef HAVE_bounceball
#include "ball/bounceball/form1.h"
#endif
#ifdef HAVE_Micek
#include "ball/Micek/form1.h"
#endif
#ifdef HAVE_lapwatch
#include "lapwatch/form1.h"
#endif
#ifdef HAVE_greeter
#include "greeter/form1.h"
#endif
#ifdef HAVE_Tabulka
#include "Tabulka/form1.h"
#endif

#include <QDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using rt::testing::XvfbSession;

// A program's form laid out offscreen, for where its controls lie in the real window.
template <class FormType> struct Layout {
    rt::testing::Driver d{"layout"};
    FormType form{d.env()};
    rt::qt::FormWindow window{form};

    Layout() { d.start(form); }
    QPoint centre(const rt::Control& control) const {
        if (const QWidget* w = window.widgetFor(control))
            return w->mapTo(&window, w->rect().center());
        return window.pixelRect(control.bounds()).center();
    }
};

bool same(const QImage& a, const QImage& b, QRect area = {}) {
    if (a.size() != b.size())
        return false;
    return area.isNull() ? a == b : a.copy(area) == b.copy(area);
}

// The window once it has changed from before (in the area, or anywhere) and then stood
// still for two grabs.
QImage afterChange(XvfbSession& s, const QImage& before, QRect area = {},
                   std::chrono::milliseconds timeout = 20s) {
    s.grabUntil([&](const QImage& now) { return !same(now, before, area); }, timeout);
    QImage last;
    return s.grabUntil(
        [&](const QImage& now) {
            const bool still = same(now, last);
            last = now;
            return still;
        },
        timeout);
}

// The window after the given time, whatever moves in it.
QImage after(XvfbSession& s, std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    return s.grabUntil([&](const QImage&) { return std::chrono::steady_clock::now() >= end; },
                       wait + 5s);
}

constexpr QRgb kBallGreen = qRgb(0, 128, 0);

struct Scene {
    const char* program;
    // Drives the started program through a typical use; the window to keep.
    std::function<QImage(XvfbSession&, const QImage& start)> use;
};

std::vector<Scene> scenes() {
    std::vector<Scene> all;
#ifdef HAVE_carcrash
    // The blue car driven toward the middle, then the red car sent in until they crash.
    all.push_back({"carcrash", [](XvfbSession& s, const QImage& start) {
                       Layout<carcrash::Form1> l;
                       s.click(300, 280);
                       const QImage arrived = afterChange(s, start);
                       s.click(l.centre(l.form.Command1).x(), l.centre(l.form.Command1).y());
                       return afterChange(s, arrived);
                   }});
#endif
#ifdef HAVE_brickfall
    // Six rows, then two neighbours of the bottom row clicked away: the brick on both falls.
    all.push_back({"brickfall", [](XvfbSession& s, const QImage& start) {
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
                   }});
#endif
#if defined(HAVE_bounceball) || defined(HAVE_Micek)
    // A press beside the ball (a press on the ball is the image's) shows the aim line from
    // the ball's centre; the pointer dragged to the line's end and let go throws the ball.
    const auto throwBall = [](XvfbSession& s, const QPoint ball, QPoint line) {
        s.moveTo(ball.x() + 20, ball.y() + 20);
        s.press();
        for (int step = 1; step <= 6; ++step)
            s.moveTo(ball.x() + line.x() * step / 6, ball.y() + line.y() * step / 6);
        s.release();
    };
    // The ball, seen whole, at least this far from where it stood at the start.
    const auto flownFrom = [](const QImage& start, int distance) {
        const QPoint from = rt::testing::boundsOf(start, kBallGreen).center();
        return [from, distance](const QImage& now) {
            const QRect ball = rt::testing::boundsOf(now, kBallGreen);
            return ball.width() == 19 && ball.height() == 19 &&
                   (ball.center() - from).manhattanLength() >= distance;
        };
    };
#endif
#ifdef HAVE_bounceball
    // Thrown: the ball in flight between the walls.
    all.push_back({"bounceball", [throwBall, flownFrom](XvfbSession& s, const QImage& start) {
                       Layout<bounceball::Form1> l;
                       throwBall(s, l.centre(l.form.Micek), {120, 72});
                       return s.grabUntil(flownFrom(start, 150), 10s);
                   }});
#endif
#ifdef HAVE_Micek
    // Thrown, then steered: a button held in flight shows the line pulling the ball.
    all.push_back({"Micek", [throwBall, flownFrom](XvfbSession& s, const QImage& start) {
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
                   }});
#endif
#ifdef HAVE_lapwatch
    // Started and left running for a few seconds.
    all.push_back({"lapwatch", [](XvfbSession& s, const QImage&) {
                       Layout<lapwatch::Form1> l;
                       const QPoint start = l.centre(l.form.cbStop);
                       s.click(start.x(), start.y());
                       return after(s, 3500ms);
                   }});
#endif
#ifdef HAVE_greeter
    // A name, night and a female student: the greeting in place of the inputs.
    all.push_back({"greeter", [](XvfbSession& s, const QImage& start) {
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
                   }});
#endif
#ifdef HAVE_Tabulka
    // Three entries, the last of them the best: the table filled.
    all.push_back({"Tabulka", [](XvfbSession& s, const QImage& start) {
                       Layout<tabulka::Form1> l;
                       const QRect rows = l.window.pixelRect(l.form.lbMisto1.bounds()) |
                                          l.window.pixelRect(l.form.lbMisto3.bounds());
                       QImage shown = start;
                       for (auto [name, points] :
                            {std::pair{"Eva", "120"}, {"Petr", "95"}, {"Jana", "130"}}) {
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
                   }});
#endif
    return all;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: desktop_screenshots <out-dir> <bin-dir>\n");
        return 2;
    }
    // This process lays forms out offscreen; the programs it starts get the X server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    rt::testing::testApplication();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const std::string bin = argv[2];
    int failed = 0;
    for (const Scene& scene : scenes()) {
        std::string why;
        auto s = XvfbSession::start(why);
        if (!s) {
            std::fprintf(stderr, "no X server: %s\n", why.c_str());
            return 1;
        }
        if (!s->launch(bin + "/" + scene.program) || !s->waitForWindow()) {
            std::fprintf(stderr, "%s: no window\n", scene.program);
            ++failed;
            continue;
        }
        const QImage start = s->grab();
        const QImage used = scene.use(*s, start);
        for (const auto& [image, state] : {std::pair{start, "start"}, {used, "used"}}) {
            const QString file =
                out.filePath(QStringLiteral("%1-%2.png").arg(scene.program, state));
            if (!image.save(file, "PNG", 0)) { // 0: the smallest file
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                ++failed;
            } else {
                std::printf("%s\n", qPrintable(file));
            }
        }
    }
    return failed ? 1 : 0;
}
