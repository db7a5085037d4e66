// Each program on Wayland: started with Qt's Wayland platform (qt6-wayland) under a weston
// of its own, on its headless backend, its window is seen on weston's screen. Skipped, with
// the reason, where weston or the platform plugin is missing or weston cannot run.
#include "installed_programs.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

namespace desktop_tests {

void PrintTo(const InstalledProgram& p, std::ostream* out) {
    *out << p.name;
}

namespace {

using namespace std::chrono_literals;

// weston's desktop without a panel, over one flat colour: whatever else is on the screen
// is a window.
constexpr const char* kWestonIni = "[core]\nidle-time=0\n"
                                   "[shell]\npanel-position=none\nbackground-image=none\n"
                                   "background-color=0xff204060\nlocking=false\n"
                                   "animation=none\nstartup-animation=none\n";

// Polls about every 50 ms. The condition is tried before the deadline is looked at, so it runs at
// least once, and a slow condition can overrun the timeout because the clock is read only between
// calls.
bool waitFor(std::chrono::milliseconds timeout, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Asks politely first and kills only after 5 s without an exit. The last wait collects a killed
// process and returns at once if it has already finished. Output read so far and left in the pipe
// can still be read afterwards.
void stop(QProcess& p) {
    if (p.state() != QProcess::NotRunning) {
        p.terminate();
        if (!p.waitForFinished(5000))
            p.kill();
        p.waitForFinished(5000);
    }
}

// A weston on the headless backend, with its socket in a runtime directory of its own.
class Weston {
public:
    // Failure is reported through whyNot with running_ left false, not by an exception, so callers
    // check running() before they use the environment or take screenshots.
    explicit Weston(std::string& whyNot) {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty()) {
            whyNot = "weston is not installed (Debian's weston; ./test installs it)";
            return;
        }
        const QString ini = dir_.filePath(QStringLiteral("weston.ini"));
        QFile file(ini);
        if (!dir_.isValid() || !file.open(QIODevice::WriteOnly) || file.write(kWestonIni) < 0) {
            whyNot = "no runtime directory for weston";
            return;
        }
        // Closing flushes the configuration to disk before weston is started to read it.
        file.close();
        env_ = QProcessEnvironment::systemEnvironment();
        // Wayland clients look for the socket named by WAYLAND_DISPLAY inside XDG_RUNTIME_DIR. The
        // same environment later goes to the screenshooter and the program, which is how both
        // reach this weston and not the user's compositor.
        env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        env_.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-test"));
        env_.remove(QStringLiteral("DISPLAY"));
        weston_.setProcessEnvironment(env_);
        weston_.setProcessChannelMode(QProcess::MergedChannels);
        weston_.start(weston,
                      {QStringLiteral("--backend=headless-backend.so"),
                       QStringLiteral("--use-pixman"), QStringLiteral("--debug"),
                       QStringLiteral("--socket=wayland-test"), QStringLiteral("--width=1280"),
                       QStringLiteral("--height=1024"), QStringLiteral("--config=") + ini});
        const QString socket = dir_.filePath(QStringLiteral("wayland-test"));
        // The wait also ends when weston exits, so an early failure does not cost the full 10 s.
        // Since it returns true for either outcome, the socket is checked once more afterwards.
        if (!weston_.waitForStarted(10000) ||
            !waitFor(10s,
                     [&] {
                         return QFileInfo::exists(socket) ||
                                weston_.state() == QProcess::NotRunning;
                     }) ||
            !QFileInfo::exists(socket)) {
            stop(weston_);
            whyNot = "weston cannot run here: " + weston_.readAll().right(2000).toStdString();
            return;
        }
        running_ = true;
    }
    ~Weston() { stop(weston_); }

    bool running() const { return running_; }
    const QProcessEnvironment& environment() const { return env_; }

    // The whole screen now, through weston's screenshooter (weston runs with --debug for it).
    QImage screenshot() {
        // The directory is emptied before each shot, so the only picture found in it is the one
        // just taken. A screenshooter that fails to start, hangs or writes nothing yields a null
        // image.
        QDir shots(dir_.filePath(QStringLiteral("shots")));
        shots.removeRecursively();
        shots.mkpath(QStringLiteral("."));
        QProcess shooter;
        shooter.setProcessEnvironment(env_);
        shooter.setWorkingDirectory(shots.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(10000))
            return {};
        const QStringList files = shots.entryList({QStringLiteral("*.png")});
        return files.isEmpty() ? QImage() : QImage(shots.filePath(files[0]));
    }

private:
    // Declared before weston_ so that it is destroyed after it: the directory must outlive the
    // process whose socket and configuration lie in it.
    QTemporaryDir dir_;
    QProcess weston_;
    QProcessEnvironment env_;
    bool running_ = false;
};

// The smallest rectangle around every pixel that is not the background.
QRect shown(const QImage& screen, QRgb background) {
    // Starts null, and uniting a null rectangle with a pixel gives that pixel. Differing pixels at
    // (3,4) and (10,6) give a box at (3,4) of 8 x 3; a plain screen or a null image leaves it
    // empty.
    QRect box;
    const QImage image = screen.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != background)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

class OnWayland : public ::testing::TestWithParam<InstalledProgram> {};

TEST_P(OnWayland, ProgramShowsItsWindowUnderWeston) {
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/platforms/libqwayland-generic.so");
    if (!QFileInfo::exists(plugin))
        GTEST_SKIP() << "Qt's Wayland platform is not installed (Debian's qt6-wayland)";
    std::string why;
    Weston weston(why);
    if (!weston.running())
        GTEST_SKIP() << why;

    const QImage empty = weston.screenshot().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(empty.isNull()) << "weston-screenshooter gave no picture";
    // One corner pixel stands for the background. The next assertion proves that the whole screen
    // has that colour, so any other colour seen later comes from after the program's start.
    const QRgb background = empty.pixel(0, 0);
    ASSERT_TRUE(shown(empty, background).isEmpty())
        << "the screen holds something before the program";

    QProcess program;
    QProcessEnvironment env = weston.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QString::fromUtf8(kBinaryDir) + QLatin1Char('/') +
                  QString::fromUtf8(GetParam().name));
    ASSERT_TRUE(program.waitForStarted(10000));

    // The window, whole: its frame and client area cover at least a small form, and the box
    // around it is nearly all window.
    QRect window;
    const bool seen = waitFor(20s, [&] {
        if (program.state() == QProcess::NotRunning)
            return false;
        const QImage screen = weston.screenshot().convertToFormat(QImage::Format_RGB32);
        window = shown(screen, background);
        // A failed screenshot gives an empty box and lands here too, so it only leads to another
        // try.
        if (window.width() < 200 || window.height() < 100)
            return false;
        int inside = 0;
        // QRect's right() and bottom() are the last pixels inside, hence <= in both loops.
        for (int y = window.top(); y <= window.bottom(); ++y)
            for (int x = window.left(); x <= window.right(); ++x)
                inside += screen.pixel(x, y) != background;
        // A 400 x 300 box has 120000 pixels and needs more than 108000 off the background. A
        // window still partly drawn, or small pieces far apart, would stretch the box without
        // filling it.
        return inside > window.width() * window.height() * 9 / 10;
    });
    // Read before stop(), which would end the program and hide whether it had survived on its own.
    const bool stillRunning = program.state() == QProcess::Running;
    stop(program);
    const std::string said = program.readAll().toStdString();
    EXPECT_TRUE(stillRunning) << "the program ended: " << said;
    EXPECT_TRUE(seen) << "no window on weston's screen; the largest shown: " << window.width()
                      << " x " << window.height() << "; the program said: " << said;
}

// The program's name becomes part of the test's name, so it must be unique and hold only
// characters GoogleTest accepts there: letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Programs, OnWayland, ::testing::ValuesIn(kInstalledPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace desktop_tests
