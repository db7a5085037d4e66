#pragma once
// Every property of a form and its controls as text, so that a test can say what an event
// changed and what it left alone: "tbJmeno.Text", "imCihla(3).Top", "Timer1.Enabled".
#include "driver.h"
#include "random_use.h"

#include <map>
#include <set>
#include <string>

namespace rt::testing {

using Snapshot = std::map<std::string, std::string>;

// The form's caption, colour, client size and focus; each control's geometry, visibility,
// enabled state and the properties of its kind; each timer's settings and whether the
// scheduler runs it. Numbers are written so that they read back exactly.
Snapshot snapshot(const Driver& driver, const Form& form);

// The keys whose values differ, or that are in one snapshot only.
std::set<std::string> changedKeys(const Snapshot& before, const Snapshot& after);

// The keys that changed beyond those allowed, as "key: before -> after" lines (values cut
// short); "" when nothing else changed.
std::string unexpectedChanges(const Snapshot& before, const Snapshot& after,
                              const std::set<std::string>& allowed);

} // namespace rt::testing
