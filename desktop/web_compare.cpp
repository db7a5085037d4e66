// Compares each program's web page with its desktop window, pixel for pixel: renders the
// client area offscreen in the same states the web side took (tools/web.sh compare has
// runtime/web/bench/compare.mjs shoot #form in headless Chromium at pixel ratio 1 first),
// and reports per state the share of pixels that differ beyond a tolerance, also when a
// pixel may match its neighbour one pixel aside (text antialiasing and hinting differ
// between Qt and Chromium), and the largest region of such differing pixels.
//
//   desktop_web_compare <web-dir> <out-dir> [<program>-<state>...]
//
// reads <web-dir>/<program>-<state>.png, writes <out-dir>/<program>-<state>-desktop.png and
// -diff.png (the differing pixels in red over a faded desktop image), report.json, and a
// table on stdout. Built on demand; a tool, not a test (runtime/web/tests/compare.test.mjs
// holds its figures to limits).
#include "Tabulka/form1.h"
#include "ball/Micek/form1.h"
#include "ball/bounceball/form1.h"
#include "brickfall/form1.h"
#include "carcrash/form1.h"
#include "greeter/form1.h"
#include "lapwatch/form1.h"
#include "testing/offscreen.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using rt::testing::OffscreenForm;

// The state, as compare.mjs takes it on the page: the same events, the same test clock.
struct Shot {
    std::string program, state;
    std::function<QImage()> render;
};

// Time moves on as the page's test clock moves: the clock stands at each tick's due time.
void advance(rt::testing::Driver& d, std::chrono::milliseconds by, std::chrono::milliseconds step) {
    for (auto done = 0ms; done < by; done += step) {
        const auto now = std::min(step, by - done);
        d.clock().value += double(now.count()) / 86'400'000.0;
        d.advance(now);
    }
}

template <class F> std::function<QImage()> start(const char* program) {
    return [program] {
        OffscreenForm<F> f(program, rt::Locale::czech());
        return f.image();
    };
}

std::vector<Shot> shots() {
    return {
        {"carcrash", "start", start<carcrash::Form1>("carcrash")},
        {"brickfall", "start", start<brickfall::Form1>("brickfall")},
        {"brickfall", "used",
         [] {
             OffscreenForm<brickfall::Form1> f("brickfall", rt::Locale::czech());
             f.driver.type(f.form.tbPocet, "6");
             f.driver.click(f.form.cbZobraz);
             return f.image();
         }},
        {"bounceball", "start", start<bounceball::Form1>("bounceball")},
        {"Micek", "start", start<micek::Form1>("Micek")},
        {"lapwatch", "start", start<lapwatch::Form1>("lapwatch")},
        {"lapwatch", "used",
         [] {
             OffscreenForm<lapwatch::Form1> f("lapwatch", rt::Locale::czech());
             f.driver.click(f.form.cbStop);
             advance(f.driver, 3500ms, 1000ms);
             return f.image();
         }},
        {"lapwatch", "english",
         [] {
             // The clock's longest English text, which shows whole in a smaller font.
             OffscreenForm<lapwatch::Form1> f("lapwatch", rt::Locale::english());
             f.driver.clock().value = 46378.0 + 10.0 / 24 + 45.0 / 1440 + 6.0 / 86400;
             advance(f.driver, 1000ms, 1000ms); // its tick shows 10:45:07 AM
             return f.image();
         }},
        {"greeter", "start", start<greeter::Form1>("greeter")},
        {"greeter", "used",
         [] {
             OffscreenForm<greeter::Form1> f("greeter", rt::Locale::czech());
             f.driver.select(f.form.obNoc);
             f.driver.select(f.form.obStudentka);
             f.driver.type(f.form.tbJmeno, "Eva");
             f.driver.click(f.form.cbPozdrav);
             return f.image();
         }},
        {"Tabulka", "start", start<tabulka::Form1>("Tabulka")},
        {"Tabulka", "used",
         [] {
             OffscreenForm<tabulka::Form1> f("Tabulka", rt::Locale::czech());
             f.driver.type(f.form.tbJmeno, "Eva");
             f.driver.type(f.form.tbBodu, "42");
             f.driver.click(f.form.cbVlozit);
             return f.image();
         }},
        {"Tabulka", "blank",
         [] {
             // An entry with no name, " - 5": its leading blank shows.
             OffscreenForm<tabulka::Form1> f("Tabulka", rt::Locale::czech());
             f.driver.type(f.form.tbBodu, "5");
             f.driver.click(f.form.cbVlozit);
             return f.image();
         }},
    };
}

// A channel's difference that counts: more than antialiasing's faint steps.
constexpr int kTolerance = 48;

int distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Whether a's pixel at x, y matches none of b's within `reach` pixels of it.
bool unmatched(const QImage& a, const QImage& b, int x, int y, int reach) {
    const QRgb p = a.pixel(x, y);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int u = x + dx, v = y + dy;
            if (u >= 0 && v >= 0 && u < b.width() && v < b.height() &&
                distance(p, b.pixel(u, v)) <= kTolerance)
                return false;
        }
    return true;
}

struct Result {
    int width = 0, height = 0;
    bool sameSize = false;
    double differing = 0, shifted = 0; // shares of the pixels
    QRect largest;                     // the bounding box of the largest shifted region
    int largestPixels = 0;
};

Result compare(const QImage& desktop, const QImage& web, QImage& diff) {
    Result r;
    r.sameSize = desktop.size() == web.size();
    r.width = std::min(desktop.width(), web.width());
    r.height = std::min(desktop.height(), web.height());
    const int w = r.width, h = r.height;
    std::vector<char> mask(std::size_t(w) * h, 0);
    int plain = 0, shifted = 0;
    diff = QImage(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb d = desktop.pixel(x, y);
            const int grey = 160 + qGray(d) * 95 / 255;
            diff.setPixel(x, y, qRgb(grey, grey, grey));
            if (distance(d, web.pixel(x, y)) <= kTolerance)
                continue;
            ++plain;
            if (unmatched(desktop, web, x, y, 1) || unmatched(web, desktop, x, y, 1)) {
                ++shifted;
                mask[std::size_t(y) * w + x] = 1;
                diff.setPixel(x, y, qRgb(230, 0, 0));
            } else {
                diff.setPixel(x, y, qRgb(250, 170, 0));
            }
        }
    const double all = std::max(1, w * h);
    r.differing = plain / all;
    r.shifted = shifted / all;
    // The largest 8-connected region of the shifted mask.
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (mask[std::size_t(start)] != 1)
            continue;
        int count = 0, l = w, t = h, rr = -1, b = -1;
        stack.assign(1, start);
        mask[std::size_t(start)] = 2;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            ++count;
            l = std::min(l, x), t = std::min(t, y), rr = std::max(rr, x), b = std::max(b, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int u = x + dx, v = y + dy;
                    if (u >= 0 && v >= 0 && u < w && v < h && mask[std::size_t(v) * w + u] == 1) {
                        mask[std::size_t(v) * w + u] = 2;
                        stack.push_back(v * w + u);
                    }
                }
        }
        if (count > r.largestPixels) {
            r.largestPixels = count;
            r.largest = QRect(QPoint(l, t), QPoint(rr, b));
        }
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: desktop_web_compare <web-dir> <out-dir> [<program>-<state>...]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    rt::testing::testApplication();
    const QDir web(QString::fromLocal8Bit(argv[1]));
    QDir out(QString::fromLocal8Bit(argv[2]));
    out.mkpath(".");
    QJsonArray report;
    int missing = 0;
    std::printf("%-22s %9s %9s %9s  %s\n", "program, state", "size", "differ", "1px aside",
                "largest region (pixels: box)");
    const std::vector<std::string> only(argv + 3, argv + argc);
    for (const Shot& s : shots()) {
        const std::string id = s.program + "-" + s.state;
        if (!only.empty() && std::find(only.begin(), only.end(), id) == only.end())
            continue;
        const QString name = QString::fromStdString(id);
        const QImage desktop = s.render().convertToFormat(QImage::Format_RGB32);
        desktop.save(out.filePath(name + "-desktop.png"));
        const QImage page =
            QImage(web.filePath(name + ".png")).convertToFormat(QImage::Format_RGB32);
        if (page.isNull()) {
            std::printf("%-22s no web image\n", qPrintable(name));
            ++missing;
            continue;
        }
        QImage diff;
        const Result r = compare(desktop, page, diff);
        diff.save(out.filePath(name + "-diff.png"));
        const QString size = r.sameSize ? QStringLiteral("%1x%2").arg(r.width).arg(r.height)
                                        : QStringLiteral("%1x%2 vs %3x%4")
                                              .arg(desktop.width())
                                              .arg(desktop.height())
                                              .arg(page.width())
                                              .arg(page.height());
        std::printf("%-22s %9s %8.2f%% %8.2f%%  %d: %dx%d at %d,%d\n", qPrintable(name),
                    qPrintable(size), 100 * r.differing, 100 * r.shifted, r.largestPixels,
                    r.largest.width(), r.largest.height(), r.largest.x(), r.largest.y());
        report.append(QJsonObject{{"program", QString::fromStdString(s.program)},
                                  {"state", QString::fromStdString(s.state)},
                                  {"sameSize", r.sameSize},
                                  {"differing", r.differing},
                                  {"shifted", r.shifted},
                                  {"largestPixels", r.largestPixels},
                                  {"largest", QJsonArray{r.largest.x(), r.largest.y(),
                                                         r.largest.width(), r.largest.height()}}});
    }
    QFile file(out.filePath("report.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(report).toJson()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return 1;
    }
    return missing ? 1 : 0;
}
