// Renders each program's window to docs/: as it opens, and after a typical use driven with
// real pointer and key events in an X server of its own (Xvfb). The places to click come
// from the program's own Form1, laid out offscreen by the same Qt layer.
//
//   desktop_screenshots <out-dir> <bin-dir> <program>...
//
// writes <out-dir>/<program>-start.png and, where the program has a scene, <out-dir>/
// <program>-used.png. Built on demand (desktop/screenshots.sh); it is a tool, not a test.
#include "desktop/screenshot_scene.h"
#include "testing/qt_app.h"

#include <QDir>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace screenshots {

namespace {

std::map<std::string, Use>& scenes() {
    static std::map<std::string, Use> all;
    return all;
}

bool same(const QImage& a, const QImage& b, QRect area = {}) {
    if (a.size() != b.size())
        return false;
    return area.isNull() ? a == b : a.copy(area) == b.copy(area);
}

} // namespace

bool registerScene(const std::string& program, Use use) {
    scenes()[program] = std::move(use);
    return true;
}

QImage afterChange(XvfbSession& s, const QImage& before, QRect area,
                   std::chrono::milliseconds timeout) {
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

QImage after(XvfbSession& s, std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    return s.grabUntil([&](const QImage&) { return std::chrono::steady_clock::now() >= end; },
                       wait + std::chrono::seconds(5));
}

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
        if (const auto scene = screenshots::scenes().find(program);
            scene != screenshots::scenes().end())
            shots.emplace_back(scene->second(*s, shots[0].first), "used");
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
