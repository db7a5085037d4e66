/*
 * Flattens a form into a sorted map of text and compares two such maps key by key. The form's own
 * values go in first, then each control describes itself to a Recorder, then the driver says which
 * timers run. The comparison works on the text alone, so a change shows only if it alters what was
 * recorded.
 */
#include "form_snapshot.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace rt::testing {
namespace {

// The shortest text that reads back as the same value (to_chars for floating point is
// missing from some C++ libraries we build with).
template <class T> std::string number(T v) {
    // Tries one significant digit, then two, and so on until the text reads back equal: 2.5 fails
    // as "2" and stops at "2.5". A float is parsed as a float, so 0.1f is done at one digit.
    char buf[64];
    for (int digits = 1;; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        const T back = sizeof(T) == sizeof(float) ? T(std::strtof(buf, nullptr))
                                                  : T(std::strtod(buf, nullptr));
        // Seventeen digits are enough for any double, which bounds the loop. NaN equals nothing,
        // itself included, so v != v lets it out on the first round.
        if (back == v || digits >= 17 || v != v)
            return buf;
    }
}

std::string flag(bool b) {
    return b ? "True" : "False";
}

std::string font(const Font& f) {
    std::ostringstream out;
    out << f.name << " " << number(f.size) << (f.bold ? " bold" : "") << (f.italic ? " italic" : "")
        << (f.underline ? " underline" : "") << " charset " << f.charset;
    return out.str();
}

std::string picture(const Picture& p) {
    if (p.empty())
        return "none";
    std::ostringstream out;
    // The address stands for the pixels, which are not compared. It has meaning within one process
    // only, so this text is no use as a stored expectation.
    out << p.width() << "x" << p.height() << " @" << static_cast<const void*>(p.data());
    return out.str();
}

// Writes a control's properties under "name.", as they read back.
class Recorder final : public PropertySink {
public:
    // The prefix is built once per control, so "Top" from element 3 of imCihla lands under
    // "imCihla(3).Top". The snapshot is held by reference and must outlive the recorder.
    Recorder(Snapshot& s, const Control& c) : s_(s), prefix_(controlKey(c) + ".") {}
    void property(const char* name, Single v) override { put(name, number(v)); }
    void property(const char* name, bool v) override { put(name, flag(v)); }
    void property(const char* name, int v) override { put(name, std::to_string(v)); }
    void property(const char* name, Color v) override { put(name, std::to_string(v)); }
    void property(const char* name, const std::string& v) override { put(name, v); }
    void property(const char* name, const Font& v) override { put(name, font(v)); }
    void property(const char* name, const Picture& v) override { put(name, picture(v)); }

private:
    void put(const char* name, std::string value) { s_[prefix_ + name] = std::move(value); }
    Snapshot& s_;
    std::string prefix_;
};

std::string shortened(const std::string& text) {
    // Counted in bytes: a text of 40 is shown whole, one of 41 as its first 40 and "(41 bytes)".
    constexpr std::size_t kShown = 40;
    if (text.size() <= kShown)
        return "\"" + text + "\"";
    return "\"" + text.substr(0, kShown) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

} // namespace

Snapshot snapshot(const Driver& driver, const Form& form) {
    Snapshot s;
    s["Form.Caption"] = form.Caption;
    s["Form.BackColor"] = std::to_string(form.BackColor.get());
    s["Form.ScaleWidth"] = number(form.ScaleWidth());
    s["Form.ScaleHeight"] = number(form.ScaleHeight());
    s["Form.ended"] = flag(form.ended());
    s["Form.focus"] = form.focused() ? controlKey(*form.focused()) : "none";
    for (const Control* c : form.controls()) {
        Recorder recorder(s, *c);
        c->describe(recorder);
    }
    for (const Timer* t : form.timers()) {
        s[t->name() + ".Enabled"] = flag(t->Enabled);
        s[t->name() + ".Interval"] = std::to_string(t->Interval.get());
        // Kept apart from Enabled, so that a timer whose setting and scheduling disagree can be
        // seen.
        s[t->name() + ".running"] = flag(driver.timerRunning(*t));
    }
    return s;
}

std::set<std::string> changedKeys(const Snapshot& before, const Snapshot& after) {
    std::set<std::string> changed;
    for (const auto& [key, value] : before) {
        auto it = after.find(key);
        if (it == after.end() || it->second != value)
            changed.insert(key);
    }
    // Keys in both snapshots were compared above, so only those new in after are left to add.
    for (const auto& [key, value] : after)
        if (!before.contains(key))
            changed.insert(key);
    return changed;
}

std::string unexpectedChanges(const Snapshot& before, const Snapshot& after,
                              const std::set<std::string>& allowed) {
    std::ostringstream out;
    for (const std::string& key : changedKeys(before, after)) {
        // Whole keys are matched: allowing "Timer1.Enabled" does not allow "Timer1.running". A
        // changed key is in at least one snapshot, so "(none)" stands on one side at most.
        if (allowed.contains(key))
            continue;
        auto b = before.find(key);
        auto a = after.find(key);
        out << key << ": " << (b == before.end() ? "(none)" : shortened(b->second)) << " -> "
            << (a == after.end() ? "(none)" : shortened(a->second)) << "\n";
    }
    return out.str();
}

} // namespace rt::testing
