#pragma once
// What the tests of the greeting window share: the controls shown in each of its two states.
#include "forms/form.h"

#include <set>
#include <string>

namespace greeter {

// Asking for a name and the two choices; the empty greeting label lies beneath them.
inline const std::set<std::string> kAsking{"lbPozdrav", "fmCas",     "obDen",       "obNoc",
                                           "fmKdo",     "obStudent", "obStudentka", "lbJmeno",
                                           "tbJmeno",   "cbPozdrav"};
// The greeting and the button that ends the program.
inline const std::set<std::string> kGreeting{"lbPozdrav", "cbKonec"};

// The names of the controls shown now, a frame's contents only while the frame is shown.
inline std::set<std::string> shownControls(const rt::Form& form) {
    std::set<std::string> names;
    for (const rt::Control* c : form.controls())
        if (c->shown())
            names.insert(c->name());
    return names;
}

} // namespace greeter
