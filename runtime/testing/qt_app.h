#pragma once
// One QApplication for the tests of a process that paint forms offscreen.
#include "qt/qt_runtime.h"

#include <QApplication>

namespace rt::testing {

inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static const bool initialised = (rt::qt::initialiseApplication("test"), true);
    (void)initialised;
    return app;
}

} // namespace rt::testing
