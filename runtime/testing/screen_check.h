#pragma once
// What the screen shows of a window (its backing store) against a fresh render of it: they
// differ where the window failed to repaint what changed. A test that compares fresh
// renders alone cannot see that.
#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <cstdio>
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
    for (int y = 0; y < fresh.height(); ++y)
        for (int x = 0; x < fresh.width(); ++x)
            if (shown.pixel(x, y) != fresh.pixel(x, y)) {
                char what[120];
                std::snprintf(what, sizeof what,
                              "the screen shows #%06X at %d, %d where the form draws #%06X",
                              shown.pixel(x, y) & 0xFFFFFFu, x, y, fresh.pixel(x, y) & 0xFFFFFFu);
                return what;
            }
    return {};
}

} // namespace rt::testing
