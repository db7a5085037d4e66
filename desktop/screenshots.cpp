// Renders each program's window to docs/: as it opens, and after a typical use driven with
// real pointer and key events in an X server of its own (Xvfb). The places to click come
// from the program's own Form1, laid out offscreen by the same Qt layer.
//
//   desktop_screenshots <out-dir> <bin-dir> <program>...
//
// writes <out-dir>/<program>-start.png and <out-dir>/<program>-used.png, after the typical
// use its directory declares (use.json). Built on demand (desktop/screenshots.sh); it is a tool,
// not a test.
#include "desktop/programs.h"
#include "qt/form_window.h"
#include "testing/qt_app.h"
#include "testing/xvfb.h"

#include <QDir>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace screenshots {

namespace {

using namespace std::chrono_literals;
using desktop::Step;
using rt::testing::XvfbSession;

bool same(const QImage& a, const QImage& b) {
    return a.size() == b.size() && a == b;
}

// The window once it has changed from before and then stood still for two grabs.
QImage afterChange(XvfbSession& s, const QImage& before) {
    s.grabUntil([&](const QImage& now) { return !same(now, before); }, 20s);
    QImage last;
    return s.grabUntil(
        [&](const QImage& now) {
            const bool still = same(now, last);
            last = now;
            return still;
        },
        20s);
}

// The program's form laid out offscreen and taken through the same steps: where its
// controls lie in the real window as the use goes on.
struct Layout {
    explicit Layout(const desktop::Program& p) : d(p.name), form(p.make(d.env())), window(*form) {
        d.start(*form);
    }
    QPoint centre(const Step& step) const {
        const rt::Control* c = desktop::findControl(*form, step.control, step.index);
        if (!c)
            return {};
        if (const QWidget* w = window.widgetFor(*c))
            return w->mapTo(&window, w->rect().center());
        return window.pixelRect(c->bounds()).center();
    }
    rt::testing::Driver d;
    std::unique_ptr<rt::Form> form;
    rt::qt::FormWindow window;
};

// The use with real pointer and key events; the window as it leaves it.
QImage playUse(XvfbSession& s, const desktop::Program& p, const QImage& start) {
    Layout l(p);
    bool waited = false;
    for (const Step& step : p.use.use) {
        const QPoint at = l.centre(step);
        const auto point = [&](std::size_t i) {
            return QPoint(int(step.at[i] + 0.5), int(step.at[i + 1] + 0.5));
        };
        waited = false;
        switch (step.verb) {
        case Step::Verb::Click:
        case Step::Verb::Select:
            s.click(at.x(), at.y());
            break;
        case Step::Verb::Type:
            s.click(at.x(), at.y());
            s.type(step.text);
            break;
        case Step::Verb::ClickAt:
            s.click(point(0).x(), point(0).y());
            break;
        case Step::Verb::Drag: {
            const QPoint from = point(0), to = point(2);
            s.moveTo(from.x(), from.y());
            s.press();
            for (int k = 1; k <= 6; ++k)
                s.moveTo(from.x() + (to.x() - from.x()) * k / 6,
                         from.y() + (to.y() - from.y()) * k / 6);
            s.release();
            break;
        }
        case Step::Verb::Press:
        case Step::Verb::Move:
        case Step::Verb::Release:
            s.moveTo(point(0).x(), point(0).y());
            if (step.verb == Step::Verb::Press)
                s.press();
            else if (step.verb == Step::Verb::Release)
                s.release();
            break;
        case Step::Verb::Advance:
            std::this_thread::sleep_for(std::chrono::milliseconds(step.milliseconds));
            waited = true;
            break;
        }
        desktop::play(l.d, *l.form, {step});
    }
    // A use that ends in time passing is shot then; another once the window has settled.
    return waited ? s.grab() : afterChange(s, start);
}

} // namespace
} // namespace screenshots

using screenshots::XvfbSession;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: desktop_screenshots <out-dir> <bin-dir> <program>...\n");
        return 2;
    }
    // This process lays forms out offscreen; the programs it starts get the X server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    rt::testing::testApplication();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const std::string bin = argv[2];
    int failed = 0;
    for (int arg = 3; arg < argc; ++arg) {
        const std::string program = argv[arg];
        std::string why;
        auto s = XvfbSession::start(why);
        if (!s) {
            std::fprintf(stderr, "no X server: %s\n", why.c_str());
            return 1;
        }
        if (!s->launch(bin + "/" + program) || !s->waitForWindow()) {
            std::fprintf(stderr, "%s: no window\n", program.c_str());
            ++failed;
            continue;
        }
        std::vector<std::pair<QImage, const char*>> shots{{s->grab(), "start"}};
        if (const desktop::Program* p = desktop::program(program); p && !p->use.use.empty())
            shots.emplace_back(screenshots::playUse(*s, *p, shots[0].first), "used");
        for (const auto& [image, state] : shots) {
            const QString file = out.filePath(
                QStringLiteral("%1-%2.png").arg(QString::fromStdString(program), state));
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
