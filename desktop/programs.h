#pragma once
// The programs as the desktop harnesses make them: each program registers its Form1 from its
// own directory (tests/desktop_case.cpp, built only when the program is), with what its
// typical use must leave; the use itself is declared beside it (use.json, desktop/use.h).
#include "desktop/use.h"
#include "forms/form.h"
#include "testing/driver.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace desktop {

struct Program {
    std::string name;
    std::function<std::unique_ptr<rt::Form>(rt::Environment&)> make;
    // After the use: "" when the form is as the use must leave it, else what is wrong.
    std::function<std::string(rt::testing::Driver&, rt::Form&)> check;
    ProgramUse use; // read from the program's directory when listed
};

// Every program registered in this executable, with its declaration read (RT_SOURCE_DIR);
// exits with the reason when one cannot be read.
const std::vector<Program>& programs();
const Program* program(const std::string& name);

inline std::ostream& operator<<(std::ostream& out, const Program& p) {
    return out << p.name;
}

// Faults found after a use, one a line: check(f.cbKonec.Visible, "Konec is not shown").
class Faults {
public:
    Faults& check(bool holds, const std::string& fault) {
        if (!holds)
            text_ += fault + "\n";
        return *this;
    }
    operator std::string() const { return text_; }

private:
    std::string text_;
};

std::vector<Program>& registered();

// registerProgram<pozdrav::Form1>("Pozdrav", [](Driver& d, pozdrav::Form1& f) { ... })
template <class FormType>
bool registerProgram(std::string name,
                     std::function<std::string(rt::testing::Driver&, FormType&)> check) {
    Program p;
    p.name = std::move(name);
    p.make = [](rt::Environment& env) { return std::make_unique<FormType>(env); };
    p.check = [check](rt::testing::Driver& d, rt::Form& f) {
        return check(d, static_cast<FormType&>(f));
    };
    registered().push_back(std::move(p));
    return true;
}

// The control of that name (and index) on the form, or nullptr.
rt::Control* findControl(const rt::Form& form, const std::string& name, int index = -1);

// Plays the steps through the testing driver; false, with the reason, for a step the form
// refuses (a control it does not have or that takes no event now).
bool play(rt::testing::Driver& d, rt::Form& form, const std::vector<Step>& steps,
          std::string* why = nullptr);

// Plays the program's use through the driver and checks what it leaves: "" or the faults.
std::string playUse(const Program& p, rt::testing::Driver& d, rt::Form& form);

} // namespace desktop
