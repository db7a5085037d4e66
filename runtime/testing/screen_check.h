#pragma once
// What the screen shows of a window (its backing store) against a fresh render of it: they
// differ where the window failed to repaint what changed. A test that compares fresh
// renders alone cannot see that.
#include "qt/form_window.h"
#include "testing/qt_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <string>

namespace rt::testing {

// "" when the two agree, else the first pixel where they differ. Runs the pending events
// first: the damage flush, then the paint it asks for.
inline std::string screenDiffersFromForm(QWidget& window) {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QImage shown =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != fresh.size())
        return "the screen shows the window at another size";
    for (int y = 0; y < fresh.height(); ++y) {
        if (std::memcmp(shown.constScanLine(y), fresh.constScanLine(y),
                        std::size_t(fresh.bytesPerLine())) == 0)
            continue;
        for (int x = 0; x < fresh.width(); ++x)
            if (shown.pixel(x, y) != fresh.pixel(x, y)) {
                char what[120];
                std::snprintf(what, sizeof what,
                              "the screen shows #%06X at %d, %d where the form draws #%06X",
                              shown.pixel(x, y) & 0xFFFFFFu, x, y, fresh.pixel(x, y) & 0xFFFFFFu);
                return what;
            }
    }
    return {};
}

// A form in a window shown on the offscreen screen, for random use: the event loop runs
// after some events and not others (so that the changes of several meet one paint), and
// every few events what the screen shows must equal a fresh render.
class ScreenCheck {
public:
    explicit ScreenCheck(Form& form) : window_(form) {
        // A blinking cursor would change the picture between the two grabs.
        QApplication::setCursorFlashTime(0);
    }
    ScreenCheck(const ScreenCheck&) = delete;

    // Called after every event; "" while the screen shows the form.
    std::string check() {
        if (!window_.isVisible())
            window_.show(); // once the form has started, as a program's main() does
        ++calls_;
        if (calls_ % 3 != 0)
            QCoreApplication::processEvents();
        // A fresh render of a whole program costs more than the events between two.
        if (calls_ % 48 != 0)
            return {};
        return screenDiffersFromForm(window_);
    }
    qt::FormWindow& window() { return window_; }

private:
    QApplication& application_ = testApplication();
    qt::FormWindow window_;
    unsigned calls_ = 0;
};

} // namespace rt::testing
