#pragma once
// A program's form, driven through the testing driver and painted offscreen by the code the
// program itself runs: the window a test of the real binary expects to see on the screen.
#include "qt/form_window.h"
#include "testing/driver.h"
#include "testing/qt_app.h"

#include <QImage>
#include <QRect>

#include <string>
#include <utility>

namespace rt::testing {

template <class F> struct OffscreenForm {
    // Builds the form, puts it in a window (not shown) and starts it.
    explicit OffscreenForm(std::string programName, Locale locale = Locale::c())
        : driver(std::move(programName), std::move(locale)) {
        driver.start(form);
    }
    OffscreenForm(const OffscreenForm&) = delete;

    // Where a control lies, in pixels from the client area's top left.
    QRect rectOf(const Control& control) const { return window.pixelRect(control.bounds()); }
    // The window as it is painted now.
    QImage image() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The application comes first: the window is a widget.
    QApplication& application = testApplication();
    Driver driver;
    F form{driver.env()};
    qt::FormWindow window{form};
};

} // namespace rt::testing
