#pragma once
// The programs as the desktop tests see them: how to make each one's Form1, the controls Tab
// visits from the first focus, and a typical use through the testing driver.
// Each program registers itself from its own file, built only when the program is.
#include "forms/form.h"
#include "testing/driver.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace desktop_tests {

struct ProgramCase {
    std::string name;
    std::function<std::unique_ptr<rt::Form>(rt::Environment&)> make;
    // Names of the controls in the order Tab visits them, starting with the one that has the
    // focus when the window opens; Tab from the last comes back to the first.
    std::vector<std::string> tabOrder;
    // A typical use, as the user's events through the driver.
    std::function<void(rt::testing::Driver&, rt::Form&)> use;
    // The order after the use, where the use changes what can take the focus.
    std::optional<std::vector<std::string>> tabOrderAfterUse;
};

std::vector<ProgramCase>& programs();

inline std::ostream& operator<<(std::ostream& out, const ProgramCase& c) {
    return out << c.name;
}

// registerProgram<carcrash::Form1>({.name = ..., ...}, [](Driver& d, carcrash::Form1& f) {...})
template <class FormType>
bool registerProgram(ProgramCase c, std::function<void(rt::testing::Driver&, FormType&)> use) {
    c.make = [](rt::Environment& env) { return std::make_unique<FormType>(env); };
    c.use = [use](rt::testing::Driver& d, rt::Form& f) { use(d, static_cast<FormType&>(f)); };
    programs().push_back(std::move(c));
    return true;
}

// Advances the driver's clock in steps until done() holds; false if it does not within
// the limit.
bool advanceUntil(rt::testing::Driver& d, const std::function<bool()>& done,
                  std::chrono::milliseconds step, std::chrono::milliseconds limit);

} // namespace desktop_tests
