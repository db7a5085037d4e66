/*
 * Each convention fills the separator and patterns only; empty name lists show numbers instead.
 */
#include "locale.h"

namespace rt::inline library {

Locale Locale::c() {
    return Locale{'.', "HH:mm:ss", "yyyy-MM-dd"};
}

Locale Locale::english() {
    return Locale{'.', "h:mm:ss AP", "M/d/yyyy"};
}

Locale Locale::czech() {
    return Locale{',', "H:mm:ss", "d.M.yyyy"};
}

} // namespace rt::inline library
