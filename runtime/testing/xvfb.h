#pragma once
// Runs a real program in a real X server that the test starts itself (Xvfb, through xvfb.sh,
// the one place that starts it), drives it with real pointer and key events (XTEST, through
// xdotool) and reads its window back as a screenshot. Waiting is for a condition (a window,
// a change on screen), bounded in time.
#include <QImage>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QProcess;

namespace rt::testing {

class XvfbSession {
public:
    // Starts an Xvfb of its own on a free display. Returns nothing, with the reason in
    // whyNot, where no X server can be started here.
    static std::optional<XvfbSession> start(std::string& whyNot, int width = 1280,
                                            int height = 1024);
    XvfbSession(XvfbSession&& other) noexcept;
    XvfbSession& operator=(XvfbSession&&) = delete;
    ~XvfbSession();

    const std::string& display() const { return display_; }

    // Starts a program on this display; its window is looked up by process id.
    bool launch(const std::string& binary, const std::vector<std::string>& env = {});
    bool programRunning();
    // Waits until the program's window is mapped and painted; its client area on the screen.
    std::optional<QRect>
    waitForWindow(std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // The program's client area as it is on the screen now.
    QImage grab();
    // Grabs until pred holds or the time is up; the last grab either way.
    template <class Pred> QImage grabUntil(Pred pred, std::chrono::milliseconds timeout);

    // Real pointer events at client-area pixel coordinates.
    void moveTo(int x, int y);
    void press(int button = 1);
    void release(int button = 1);
    void click(int x, int y, int button = 1);
    // A press at the path's first point, moves through the others, the release at its last.
    void drag(const std::vector<QPoint>& path, int button = 1);
    void type(const std::string& text);

private:
    XvfbSession() = default;
    bool run(const std::vector<std::string>& args, std::string* out = nullptr);
    bool waitUntil(std::chrono::milliseconds timeout, const std::function<bool()>& done);

    std::string display_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> program_;
    std::string windowId_;
    QRect window_;
};

template <class Pred> QImage XvfbSession::grabUntil(Pred pred, std::chrono::milliseconds timeout) {
    QImage last;
    waitUntil(timeout, [&] {
        last = grab();
        return pred(last);
    });
    return last;
}

// Counts the pixels of one colour in an image (or a part of it).
int countPixels(const QImage& image, QRgb colour, QRect area = {});
// Counts the pixels darker than mid-grey, such as text on a light ground.
int countDarkPixels(const QImage& image, QRect area = {});
// The bounding box of the pixels of one colour; empty when there are none.
QRect boundsOf(const QImage& image, QRgb colour);

} // namespace rt::testing
