#pragma once
// A program's main() on the desktop: the form in a Qt window.
#include "qt/qt_runtime.h"

namespace rt {
using qt::runProgram;
} // namespace rt
