/*
 * Runs a real program on a private X server and acts as its user through command-line tools. A
 * session starts the server, launches the program on that display and waits for its window; that
 * wait stores the window's id and place, which grabbing, pointer moves and typing then rely on.
 * Screenshots come back as xwd dumps, decoded here into images that the pixel-counting functions
 * at the end examine.
 */
#include "xvfb.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <sstream>
#include <thread>
#include <unistd.h>

namespace rt::testing {
namespace {

// No tool may hang a test: each gets a few seconds, then it is killed.
constexpr int kToolTimeoutMs = 10000;

// Looks in three fixed directories and not in PATH, so a tool installed elsewhere counts as
// missing.
bool installed(const char* tool) {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
        if (::access((std::string(dir) + tool).c_str(), X_OK) == 0)
            return true;
    return false;
}

// The fields of an xwd header are big-endian whatever the machine: bytes 00 00 01 02 give 258.
std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// How far a colour mask's lowest set bit is from bit 0: 0xFF00 gives 8. An empty mask gives 0
// instead of looping forever.
int shiftOf(std::uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// An xwd dump of a TrueColor window, 24 or 32 bits a pixel.
QImage parseXwd(const std::string& data) {
    const auto* d = reinterpret_cast<const unsigned char*>(data.data());
    // Covers every header field read below; the last of them ends at byte 80.
    if (data.size() < 100)
        return {};
    const std::uint32_t headerSize = be32(d), width = be32(d + 16), height = be32(d + 20),
                        byteOrder = be32(d + 28), bitsPerPixel = be32(d + 44),
                        bytesPerLine = be32(d + 48), redMask = be32(d + 56),
                        greenMask = be32(d + 60), blueMask = be32(d + 64), ncolors = be32(d + 76);
    // The pixels follow the header and a colour table of 12 bytes an entry: a 104-byte header with
    // 256 colours puts them at 104 + 3072 = 3176.
    const std::size_t offset = headerSize + std::size_t(ncolors) * 12;
    if ((bitsPerPixel != 32 && bitsPerPixel != 24) || width > 16384 || height > 16384 ||
        data.size() < offset + std::size_t(bytesPerLine) * height)
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    const int bpp = int(bitsPerPixel / 8);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows are stepped by the dump's own line length, which may include padding after the last
        // pixel.
        const unsigned char* row = d + offset + std::size_t(y) * bytesPerLine;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + std::size_t(x) * bpp;
            std::uint32_t v = 0;
            // Puts the pixel together lowest byte first, reading backwards when the byte order is
            // not 0. With order 0, bytes 33 22 11 00 (hex) give 0x00112233, and a red mask of
            // 0xFF0000 then yields 0x11.
            for (int i = 0; i < bpp; ++i)
                v |= std::uint32_t(p[byteOrder == 0 ? i : bpp - 1 - i]) << (8 * i);
            out[x] = qRgb(int((v & redMask) >> shiftOf(redMask)),
                          int((v & greenMask) >> shiftOf(greenMask)),
                          int((v & blueMask) >> shiftOf(blueMask)));
        }
    }
    return image;
}

// Asks politely, then kills after a second. The pointer ends up empty, so stopping twice does no
// harm.
void stop(std::unique_ptr<QProcess>& process) {
    if (!process)
        return;
    process->terminate();
    if (!process->waitForFinished(1000)) {
        process->kill();
        process->waitForFinished(1000);
    }
    process.reset();
}

} // namespace

std::optional<XvfbSession> XvfbSession::start(std::string& whyNot, int width, int height) {
    if (!installed("Xvfb") || !installed("xdotool") || !installed("xwd")) {
        whyNot = "Xvfb, xdotool or xwd is not installed";
        return std::nullopt;
    }
    XvfbSession s;
    s.server_ = std::make_unique<QProcess>();
    s.server_->setStandardErrorFile(QProcess::nullDevice());
    // After -c, bash takes the next arguments as $0 and $1: the script's path and the screen size
    // arrive there without being quoted into the command.
    s.server_->start(QStringLiteral("/bin/bash"),
                     {QStringLiteral("-c"), QStringLiteral(". \"$0\" && rt_xvfb_server \"$1\""),
                      QStringLiteral(RT_XVFB_SCRIPT),
                      QStringLiteral("%1x%2").arg(width).arg(height)});
    // At most 20 waits of half a second, ten seconds in all, for the line that names the display:
    // "99" becomes ":99".
    for (int waited = 0; !s.server_->canReadLine() && waited < 20; ++waited)
        s.server_->waitForReadyRead(500);
    const QByteArray number = s.server_->readLine().trimmed();
    if (number.isEmpty()) {
        whyNot = "Xvfb did not start";
        stop(s.server_);
        return std::nullopt;
    }
    s.display_ = ":" + number.toStdString();
    return s;
}

XvfbSession::XvfbSession(XvfbSession&&) noexcept = default;

// The program goes first, while the display it is connected to still exists.
XvfbSession::~XvfbSession() {
    stop(program_);
    stop(server_);
}

// True only when the tool ended normally with exit code 0. On a timeout `out` is left untouched;
// after a failing exit it still receives what the tool printed. `args` must hold at least the
// tool's name.
bool XvfbSession::run(const std::vector<std::string>& args, std::string* out) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
    tool.setProcessEnvironment(env);
    tool.setStandardErrorFile(QProcess::nullDevice());
    QStringList rest;
    // Arguments go over as a list with no shell between, so spaces and quotes in a typed text
    // arrive unchanged.
    for (std::size_t i = 1; i < args.size(); ++i)
        rest << QString::fromStdString(args[i]);
    tool.start(QString::fromStdString(args[0]), rest);
    if (!tool.waitForFinished(kToolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished(1000);
        return false;
    }
    if (out)
        *out = tool.readAllStandardOutput().toStdString();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// `done` is tried at least once, even with a zero timeout. The time is checked only between tries,
// so a slow try can run past it.
bool XvfbSession::waitUntil(std::chrono::milliseconds timeout, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool XvfbSession::launch(const std::string& binary, const std::vector<std::string>& env) {
    QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    all.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
    all.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const std::string& entry : env) {
        // Entries are NAME=value and override what was inherited or set above; one without "="
        // sets the name to an empty value.
        const auto eq = entry.find('=');
        all.insert(QString::fromStdString(entry.substr(0, eq)),
                   QString::fromStdString(eq == std::string::npos ? "" : entry.substr(eq + 1)));
    }
    // A session runs one program at a time: launching again ends the earlier one.
    stop(program_);
    program_ = std::make_unique<QProcess>();
    program_->setProcessEnvironment(all);
    program_->setStandardOutputFile(QProcess::nullDevice());
    program_->setStandardErrorFile(QProcess::nullDevice());
    program_->start(QString::fromStdString(binary), {});
    // Says only that the process started; its window comes later, see waitForWindow().
    return program_->waitForStarted(kToolTimeoutMs);
}

bool XvfbSession::programRunning() {
    // Without an event loop the process's state moves on only when it is waited for.
    return program_ && !program_->waitForFinished(0) && program_->state() == QProcess::Running;
}

// Repeats the whole search until one try passes every step, since the window may be absent,
// without a size or unpainted at first. A program that has exited also fails each try, so the wait
// then lasts the full timeout.
std::optional<QRect> XvfbSession::waitForWindow(std::chrono::milliseconds timeout) {
    const bool found = waitUntil(timeout, [&] {
        std::string ids;
        if (!programRunning() || !run({"xdotool", "search", "--onlyvisible", "--pid",
                                       std::to_string(program_->processId())},
                                      &ids))
            return false;
        std::istringstream in(ids);
        // Takes the first id listed, and stores it before the grab below, which needs it.
        if (!(in >> windowId_))
            return false;
        std::string geometry;
        if (!run({"xdotool", "getwindowgeometry", "--shell", windowId_}, &geometry))
            return false;
        int x = 0, y = 0, w = 0, h = 0;
        std::istringstream g(geometry);
        for (std::string line; std::getline(g, line);) {
            // Each line fills the one value it names, "WIDTH=640" setting w to 640; other lines
            // change nothing.
            if (sscanf(line.c_str(), "X=%d", &x) == 1 || sscanf(line.c_str(), "Y=%d", &y) == 1 ||
                sscanf(line.c_str(), "WIDTH=%d", &w) == 1 ||
                sscanf(line.c_str(), "HEIGHT=%d", &h) == 1)
                continue;
        }
        window_ = QRect(x, y, w, h);
        if (w <= 0 || h <= 0)
            return false;
        // Mapped is not yet painted: an unpainted window reads back all black.
        const QImage shot = grab();
        return !shot.isNull() && countPixels(shot, qRgb(0, 0, 0)) < shot.width() * shot.height();
    });
    if (!found)
        return std::nullopt;
    return window_;
}

QImage XvfbSession::grab() {
    std::string dump;
    if (windowId_.empty() || !run({"xwd", "-silent", "-id", windowId_}, &dump))
        return {};
    return parseXwd(dump);
}

// Takes a point in the window and adds the window's origin: 10, 20 in a window at 100, 50 becomes
// 110, 70 on the screen.
void XvfbSession::moveTo(int x, int y) {
    // "mousemove --sync" waits for a motion that never comes when the pointer is already
    // there; move, then wait until the server reports the pointer at its place.
    const int sx = window_.x() + x, sy = window_.y() + y;
    run({"xdotool", "mousemove", std::to_string(sx), std::to_string(sy)});
    // The closing newline matters: without it, a wanted Y=7 would also match Y=70.
    const std::string want = "X=" + std::to_string(sx) + "\nY=" + std::to_string(sy) + "\n";
    waitUntil(std::chrono::seconds(5), [&] {
        std::string where;
        return run({"xdotool", "getmouselocation", "--shell"}, &where) && where.starts_with(want);
    });
}

// Acts wherever the pointer is, so moveTo() comes first.
void XvfbSession::press(int button) {
    run({"xdotool", "mousedown", std::to_string(button)});
}

void XvfbSession::release(int button) {
    run({"xdotool", "mouseup", std::to_string(button)});
}

void XvfbSession::click(int x, int y, int button) {
    moveTo(x, y);
    press(button);
    release(button);
}

void XvfbSession::drag(const std::vector<QPoint>& path, int button) {
    if (path.empty())
        return;
    moveTo(path.front().x(), path.front().y());
    press(button);
    // Each point is waited for before the next is sent; a path of one point is a plain click.
    for (std::size_t i = 1; i < path.size(); ++i)
        moveTo(path[i].x(), path[i].y());
    release(button);
}

void XvfbSession::type(const std::string& text) {
    // Keys go to the focused window, so the focus must be there before the typing starts.
    run({"xdotool", "windowfocus", "--sync", windowId_});
    run({"xdotool", "type", "--delay", "20", text});
}

namespace {

template <class Pred> int countWhere(const QImage& image, QRect area, Pred pred) {
    // Tested before the clipping: an area wholly outside the image becomes null there, and must
    // count 0 and not the whole image.
    if (area.isNull())
        area = image.rect();
    // Keeps pixel() within the image. QRect's bottom and right are inclusive, hence the <= in the
    // loops.
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += pred(image.pixel(x, y));
    return n;
}

} // namespace

// The top byte is ignored, so 0xFFFF0000 and 0x00FF0000 are the same red.
int countPixels(const QImage& image, QRgb colour, QRect area) {
    return countWhere(image, area,
                      [colour](QRgb p) { return (p & 0xFFFFFF) == (colour & 0xFFFFFF); });
}

// Dark goes by qGray's weighted brightness, so a strong colour counts too: pure red comes to 87.
int countDarkPixels(const QImage& image, QRect area) {
    return countWhere(image, area, [](QRgb p) { return qGray(p) < 128; });
}

// Grows from a null rectangle, which is also the result when nothing matches. Pixels at 2, 3 and
// 5, 4 give a rectangle at 2, 3 that is 4 wide and 2 high.
QRect boundsOf(const QImage& image, QRgb colour) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace rt::testing
