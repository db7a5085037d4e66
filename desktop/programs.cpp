/*
 * Replays declared use steps on a form through the testing driver and keeps the list of programs
 * that can be replayed. Registrations collect in one shared vector; the first call of programs()
 * copies it, reads each program's use and sorts the copy, which lookups by name then search.
 * playUse ties the two halves together: it plays a program's steps and, if none is refused, runs
 * that program's own check.
 */
#include "desktop/programs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace desktop {

namespace {
// In milliseconds; with a longer slice, more timer ticks within one d.advance call would share a
// single clock reading.
constexpr int kClockStep = 25;
} // namespace

rt::Control* findControl(const rt::Form& form, const std::string& name, int index) {
    for (rt::Control* c : form.controls())
        if (c->name() == name && c->Index() == index)
            return c;
    return nullptr;
}

// Stops at the first refused step, and the steps before it stay applied to the form.
bool play(rt::testing::Driver& d, rt::Form& form, const std::vector<Step>& steps,
          std::string* why) {
    const auto refuse = [&](const std::string& what) {
        if (why)
            *why = what;
        return false;
    };
    const double unit = form.unitsPerPixel();
    for (const Step& s : steps) {
        rt::Control* c = nullptr;
        if (s.verb == Step::Verb::Click || s.verb == Step::Verb::Type ||
            s.verb == Step::Verb::Select) {
            c = findControl(form, s.control, s.index);
            if (!c)
                return refuse("no control " + s.control +
                              (s.index >= 0 ? "(" + std::to_string(s.index) + ")" : ""));
        }
        // Steps give positions in pixels while the driver takes form units, hence the factor.
        const auto x = [&](std::size_t i) { return rt::Single(s.at[i] * unit); };
        switch (s.verb) {
        case Step::Verb::Click:
            if (!d.click(*c))
                return refuse(s.control + " takes no click now");
            break;
        case Step::Verb::Type:
            if (c->kind() != rt::Kind::TextBox || !d.type(static_cast<rt::TextBox&>(*c), s.text))
                return refuse(s.control + " takes no text now");
            break;
        case Step::Verb::Select:
            // The kind is tested first, so the downcast is reached only for a control of that
            // type.
            if (c->kind() != rt::Kind::OptionButton ||
                !d.select(static_cast<rt::OptionButton&>(*c)))
                return refuse(s.control + " cannot be chosen now");
            break;
        case Step::Verb::ClickAt:
            d.clickAt(x(0), x(1));
            break;
        case Step::Verb::Drag:
            d.press(x(0), x(1));
            // A stop halfway, so the form gets a move between the press and the end point.
            d.move(rt::Single((s.at[0] + s.at[2]) / 2 * unit),
                   rt::Single((s.at[1] + s.at[3]) / 2 * unit));
            d.move(x(2), x(3));
            d.release(x(2), x(3));
            break;
        case Step::Verb::Press:
            d.press(x(0), x(1));
            break;
        case Step::Verb::Move:
            d.move(x(0), x(1));
            break;
        case Step::Verb::Release:
            d.release(x(0), x(1));
            break;
        case Step::Verb::Advance:
            // The wall clock moves on with the timers, as the page's test clock does, in
            // steps as short as the programs' fastest tick.
            for (int done = 0; done < s.milliseconds; done += kClockStep) {
                const int now = std::min(kClockStep, s.milliseconds - done);
                // The clock counts in days, so milliseconds are divided by 86,400,000. An Advance
                // of 60 goes as 25, 25 and 10, each added before the timers run.
                d.clock().value += now / 86'400'000.0;
                d.advance(std::chrono::milliseconds(now));
            }
            break;
        }
    }
    return true;
}

// The local static is built on first call, so registrations made during static initialisation work
// in whatever order the files are initialised.
std::vector<Program>& registered() {
    static std::vector<Program> all;
    return all;
}

const std::vector<Program>& programs() {
    // Runs once: a program registered after the first call does not appear here.
    static const std::vector<Program> all = [] {
        std::vector<Program> list = registered();
        try {
            for (Program& p : list)
                p.use = readUse(RT_SOURCE_DIR, p.name);
        } catch (const UseError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            std::exit(2);
        }
        // In the order of programs.list, as every other harness takes them.
        const std::vector<std::string> order = listedPrograms(RT_SOURCE_DIR);
        // A name missing from the list gets end() and so sorts last.
        std::sort(list.begin(), list.end(), [&](const Program& a, const Program& b) {
            return std::find(order.begin(), order.end(), a.name) <
                   std::find(order.begin(), order.end(), b.name);
        });
        return list;
    }();
    return all;
}

// The pointer stays valid because the list behind it is never changed once built.
const Program* program(const std::string& name) {
    for (const Program& p : programs())
        if (p.name == name)
            return &p;
    return nullptr;
}

// The form must come from this program's make, since the registered check casts it to that type
// unchecked.
std::string playUse(const Program& p, rt::testing::Driver& d, rt::Form& form) {
    std::string why;
    if (!play(d, form, p.use.use, &why))
        return p.use.file + ": " + why + "\n";
    return p.check(d, form);
}

} // namespace desktop
