#include "xvfb.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace rt::testing {
namespace {

bool executable(const char* path) {
    return ::access(path, X_OK) == 0;
}

std::string which(const std::string& name) {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
        std::string p = std::string(dir) + name;
        if (executable(p.c_str()))
            return p;
    }
    return {};
}

// The environment with the given NAME=value entries added or replacing their namesakes.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> all = extra;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& x : extra)
            replaced = replaced || std::string_view(x).substr(0, x.find('=') + 1) == name;
        if (!replaced)
            all.emplace_back(entry);
    }
    return all;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// fork + exec with extra environment; stdout to a pipe when outFd is given. Everything the
// child needs is made before the fork: between fork and exec it only calls what is safe in
// a child of a threaded process.
pid_t spawn(std::vector<std::string> args, const std::vector<std::string>& env, int* outFd,
            int keepFd = -1) {
    std::vector<std::string> envStrings = environmentWith(env);
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(envStrings);
    int pipeFds[2] = {-1, -1};
    if (outFd && ::pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(outFd ? pipeFds[1] : devnull, 1);
        ::dup2(devnull, 2);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepFd)
                ::close(fd);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (outFd) {
        ::close(pipeFds[1]);
        if (pid < 0) {
            ::close(pipeFds[0]);
            return -1;
        }
        *outFd = pipeFds[0];
    }
    return pid;
}

// Reads the pipe to its end; false when the deadline comes first.
bool readAll(int fd, std::string& out, std::chrono::steady_clock::time_point deadline) {
    std::array<char, 65536> buf;
    bool complete = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd pfd{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&pfd, 1, int(left.count())) <= 0)
            break;
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            complete = n == 0;
            break;
        }
        out.append(buf.data(), std::size_t(n));
    }
    ::close(fd);
    return complete;
}

std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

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
    if (data.size() < 100)
        return {};
    const std::uint32_t headerSize = be32(d), width = be32(d + 16), height = be32(d + 20),
                        byteOrder = be32(d + 28), bitsPerPixel = be32(d + 44),
                        bytesPerLine = be32(d + 48), redMask = be32(d + 56),
                        greenMask = be32(d + 60), blueMask = be32(d + 64), ncolors = be32(d + 76);
    const std::size_t offset = headerSize + std::size_t(ncolors) * 12;
    if ((bitsPerPixel != 32 && bitsPerPixel != 24) || width > 16384 || height > 16384 ||
        data.size() < offset + std::size_t(bytesPerLine) * height)
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    const int bpp = int(bitsPerPixel / 8);
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = d + offset + std::size_t(y) * bytesPerLine;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + std::size_t(x) * bpp;
            std::uint32_t v = 0;
            for (int i = 0; i < bpp; ++i)
                v |= std::uint32_t(p[byteOrder == 0 ? i : bpp - 1 - i]) << (8 * i);
            out[x] = qRgb(int((v & redMask) >> shiftOf(redMask)),
                          int((v & greenMask) >> shiftOf(greenMask)),
                          int((v & blueMask) >> shiftOf(blueMask)));
        }
    }
    return image;
}

void stopProcess(pid_t& pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

} // namespace

std::optional<XvfbSession> XvfbSession::start(std::string& whyNot, int width, int height) {
    const std::string xvfb = which("Xvfb");
    if (xvfb.empty() || which("xdotool").empty() || which("xwd").empty()) {
        whyNot = "Xvfb, xdotool or xwd is not installed";
        return std::nullopt;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        whyNot = "no pipe";
        return std::nullopt;
    }
    XvfbSession s;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    s.server_ = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                       "-nolisten", "tcp", "-noreset"},
                      {}, nullptr, fds[1]);
    ::close(fds[1]);
    pollfd pfd{fds[0], POLLIN, 0};
    std::string number;
    while (::poll(&pfd, 1, 10000) > 0) {
        char c;
        if (::read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        whyNot = "Xvfb did not start";
        stopProcess(s.server_);
        return std::nullopt;
    }
    s.display_ = ":" + number;
    return s;
}

XvfbSession::XvfbSession(XvfbSession&& o) noexcept
    : display_(std::move(o.display_)), server_(o.server_), program_(o.program_),
      windowId_(std::move(o.windowId_)), window_(o.window_) {
    o.server_ = o.program_ = -1;
}

XvfbSession::~XvfbSession() {
    stopProcess(program_);
    stopProcess(server_);
}

bool XvfbSession::run(const std::vector<std::string>& args, std::string* out) {
    // No tool may hang a test: each gets a few seconds, then it is killed.
    constexpr auto kToolTimeout = std::chrono::seconds(10);
    std::vector<std::string> full = args;
    full[0] = which(full[0]);
    int fd = -1;
    const pid_t pid = spawn(full, {"DISPLAY=" + display_}, &fd);
    if (pid < 0)
        return false;
    std::string text;
    const bool complete = readAll(fd, text, std::chrono::steady_clock::now() + kToolTimeout);
    int status = 0;
    if (!complete) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return false;
    }
    ::waitpid(pid, &status, 0);
    if (out)
        *out = std::move(text);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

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
    std::vector<std::string> all = {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb"};
    all.insert(all.end(), env.begin(), env.end());
    program_ = spawn({binary}, all, nullptr);
    return program_ > 0;
}

bool XvfbSession::programRunning() {
    if (program_ <= 0)
        return false;
    if (::waitpid(program_, nullptr, WNOHANG) == program_) {
        program_ = -1;
        return false;
    }
    return true;
}

std::optional<QRect> XvfbSession::waitForWindow(std::chrono::milliseconds timeout) {
    const bool found = waitUntil(timeout, [&] {
        std::string ids;
        if (!programRunning() ||
            !run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(program_)}, &ids))
            return false;
        std::istringstream in(ids);
        if (!(in >> windowId_))
            return false;
        std::string geometry;
        if (!run({"xdotool", "getwindowgeometry", "--shell", windowId_}, &geometry))
            return false;
        int x = 0, y = 0, w = 0, h = 0;
        std::istringstream g(geometry);
        for (std::string line; std::getline(g, line);) {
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

void XvfbSession::moveTo(int x, int y) {
    // "mousemove --sync" waits for a motion that never comes when the pointer is already
    // there; move, then wait until the server reports the pointer at its place.
    const int sx = window_.x() + x, sy = window_.y() + y;
    run({"xdotool", "mousemove", std::to_string(sx), std::to_string(sy)});
    const std::string want = "X=" + std::to_string(sx) + "\nY=" + std::to_string(sy) + "\n";
    waitUntil(std::chrono::seconds(5), [&] {
        std::string where;
        return run({"xdotool", "getmouselocation", "--shell"}, &where) && where.starts_with(want);
    });
}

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

void XvfbSession::type(const std::string& text) {
    run({"xdotool", "windowfocus", "--sync", windowId_});
    run({"xdotool", "type", "--delay", "20", text});
}

void XvfbSession::key(const std::string& keysym) {
    run({"xdotool", "windowfocus", "--sync", windowId_});
    run({"xdotool", "key", keysym});
}

int countPixels(const QImage& image, QRgb colour, QRect area) {
    if (area.isNull())
        area = image.rect();
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

int countDarkPixels(const QImage& image, QRect area) {
    if (area.isNull())
        area = image.rect();
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

QRect boundsOf(const QImage& image, QRgb colour) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace rt::testing
