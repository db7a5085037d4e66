#pragma once
// One QApplication for the tests of a process that paint forms offscreen.
#include "qt/qt_runtime.h"

#include <QApplication>

namespace rt::testing {

// Never destroyed: Qt's own statics may be gone by the time a static QApplication would be.
inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        rt::qt::initialiseApplication("test");
        return a;
    }();
    return *app;
}

} // namespace rt::testing
