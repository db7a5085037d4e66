#pragma once
// A program's typical use for desktop/screenshots.sh, driven with real pointer and key events
// in an X server of its own. Each program registers its scene from its own directory
// (tests/screenshot_scene.cpp); a program with none is shown as it opens only.
#include "qt/form_window.h"
#include "testing/driver.h"
#include "testing/xvfb.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <functional>
#include <string>

namespace screenshots {

using rt::testing::XvfbSession;

// A program's form laid out offscreen, for where its controls lie in the real window.
template <class FormType> struct Layout {
    rt::testing::Driver d{"layout"};
    FormType form{d.env()};
    rt::qt::FormWindow window{form};

    Layout() { d.start(form); }
    QPoint centre(const rt::Control& control) const {
        if (const QWidget* w = window.widgetFor(control))
            return w->mapTo(&window, w->rect().center());
        return window.pixelRect(control.bounds()).center();
    }
};

// Drives the started program through a typical use; returns the window to keep.
using Use = std::function<QImage(XvfbSession&, const QImage& start)>;

bool registerScene(const std::string& program, Use use);

// The window once it has changed from before (in the area, or anywhere) and then stood
// still for two grabs.
QImage afterChange(XvfbSession& s, const QImage& before, QRect area = {},
                   std::chrono::milliseconds timeout = std::chrono::seconds(20));
// The window after the given time, whatever moves in it.
QImage after(XvfbSession& s, std::chrono::milliseconds wait);

} // namespace screenshots
