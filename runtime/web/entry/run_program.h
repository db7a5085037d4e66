#pragma once
// A program's main() in the browser: the form on its page.
#include "web/web_runtime.h"

namespace rt {
using web::runProgram;
} // namespace rt
