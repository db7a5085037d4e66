#include "form_snapshot.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace rt::testing {
namespace {

// The shortest text that reads back as the same value (to_chars for floating point is
// missing from some C++ libraries we build with).
template <class T> std::string number(T v) {
    char buf[64];
    for (int digits = 1;; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        const T back = sizeof(T) == sizeof(float) ? T(std::strtof(buf, nullptr))
                                                  : T(std::strtod(buf, nullptr));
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
    out << p.width() << "x" << p.height() << " @" << static_cast<const void*>(p.data());
    return out.str();
}

void addControl(Snapshot& s, const Control& c) {
    const std::string k = controlKey(c) + ".";
    s[k + "Left"] = number(c.Left.get());
    s[k + "Top"] = number(c.Top.get());
    s[k + "Width"] = number(c.Width.get());
    s[k + "Height"] = number(c.Height.get());
    s[k + "Visible"] = flag(c.Visible);
    s[k + "Enabled"] = flag(c.Enabled);
    switch (c.kind()) {
    case Kind::CommandButton: {
        const auto& b = static_cast<const CommandButton&>(c);
        s[k + "Caption"] = b.Caption;
        s[k + "Font"] = font(b.Font);
        break;
    }
    case Kind::TextBox: {
        const auto& t = static_cast<const TextBox&>(c);
        s[k + "Text"] = t.Text;
        s[k + "Font"] = font(t.Font);
        break;
    }
    case Kind::Label: {
        const auto& l = static_cast<const Label&>(c);
        s[k + "Caption"] = l.Caption;
        s[k + "Font"] = font(l.Font);
        s[k + "Alignment"] = std::to_string(l.Alignment.get());
        s[k + "BorderStyle"] = std::to_string(l.BorderStyle.get());
        break;
    }
    case Kind::PictureBox: {
        const auto& p = static_cast<const PictureBox&>(c);
        s[k + "Picture"] = picture(p.Picture);
        s[k + "AutoSize"] = flag(p.AutoSize);
        s[k + "BorderStyle"] = std::to_string(p.BorderStyle.get());
        break;
    }
    case Kind::Image:
        s[k + "Picture"] = picture(static_cast<const Image&>(c).Picture);
        break;
    case Kind::Line: {
        const auto& l = static_cast<const Line&>(c);
        s[k + "X1"] = number(l.X1.get());
        s[k + "Y1"] = number(l.Y1.get());
        s[k + "X2"] = number(l.X2.get());
        s[k + "Y2"] = number(l.Y2.get());
        s[k + "BorderColor"] = std::to_string(l.BorderColor.get());
        break;
    }
    case Kind::OptionButton: {
        const auto& o = static_cast<const OptionButton&>(c);
        s[k + "Caption"] = o.Caption;
        s[k + "Font"] = font(o.Font);
        s[k + "Value"] = flag(o.Value);
        break;
    }
    case Kind::Frame: {
        const auto& f = static_cast<const Frame&>(c);
        s[k + "Caption"] = f.Caption;
        s[k + "Font"] = font(f.Font);
        break;
    }
    }
}

std::string shortened(const std::string& text) {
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
    for (const Control* c : form.zOrder())
        addControl(s, *c);
    for (const Timer* t : form.timers()) {
        s[t->name() + ".Enabled"] = flag(t->Enabled);
        s[t->name() + ".Interval"] = std::to_string(t->Interval.get());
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
    for (const auto& [key, value] : after)
        if (!before.contains(key))
            changed.insert(key);
    return changed;
}

std::string unexpectedChanges(const Snapshot& before, const Snapshot& after,
                              const std::set<std::string>& allowed) {
    std::ostringstream out;
    for (const std::string& key : changedKeys(before, after)) {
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
