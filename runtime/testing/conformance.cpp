/*
 * Parses the compiled-in cases into rows, builds a live form from a row's controls, and plays the
 * row's steps against a backend's probe. Parsing checks the shape of a row and its verbs; the
 * arguments of controls and steps are read only when the form is built or the step runs, so a bad
 * measure there throws at that point. A check that does not hold is written down with its line and
 * the run goes on, while a malformed line ends it with an exception. The form logs the events it
 * raises, and the steps read that log back.
 */
#include "testing/conformance.h"

#include "forms/text_layout.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <stdexcept>

namespace rt::testing::kit {
namespace {

// The included file has to expand to string literals, since it is the whole initializer.
const char* const kCases =
#include "conformance_cases.inc"
    ;

// Being noreturn, it lets callers such as `number` end in it without returning a value.
[[noreturn]] void malformed(int line, const std::string& why) {
    throw std::runtime_error("cases.txt:" + std::to_string(line) + ": " + why);
}

// The words of a line; a quoted text (no quote inside) is one, without its quotes.
std::vector<std::string> words(const std::string& line, int number) {
    // A `#` starts a comment only where a word could start: `#FF0000` alone is dropped, but `a#b`
    // is a word and a `#` inside quotes is text.
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"' || line.compare(i, 6, "name=\"") == 0) {
            // Of the options only `name=` may hold a quoted text with spaces: `name="Red box"`
            // becomes the one word `name=Red box`. Another key's value ends at the first blank.
            const std::size_t open = line.find('"', i);
            const std::size_t close = line.find('"', open + 1);
            if (close == std::string::npos)
                malformed(number, "a text without its closing quote");
            out.push_back(line.substr(i, open - i) + line.substr(open + 1, close - open - 1));
            i = close + 1;
        } else {
            const std::size_t end = line.find_first_of(" \t", i);
            out.push_back(line.substr(i, end - i));
            i = end == std::string::npos ? line.size() : end;
        }
    }
    return out;
}

// Argument `i` as an int. The index counts from the word after the verb, so for a control 0 is its
// name and the measures begin at 1.
int number(const Step& s, std::size_t i) {
    if (i >= s.args.size())
        malformed(s.line, "`" + s.verb + "` needs more measures");
    try {
        std::size_t used = 0;
        const int v = std::stoi(s.args[i], &used);
        // stoi stops at the first character it cannot use: for `12px` it returns 12 with `used` at
        // 2, not 4. The throw joins stoi's own two exceptions, both logic errors, in the handler
        // below.
        if (used != s.args[i].size())
            throw std::invalid_argument("");
        return v;
    } catch (const std::logic_error&) {
        malformed(s.line, "not a whole number: " + s.args[i]);
    }
}

Color colour(const Step& s, std::size_t i) {
    if (i >= s.args.size() || s.args[i].size() != 6)
        malformed(s.line, "`" + s.verb + "` needs a colour RRGGBB");
    return Color(std::stoul(s.args[i], nullptr, 16));
}

bool flag(const Step& s, const char* word) {
    return std::find(s.args.begin(), s.args.end(), word) != s.args.end();
}

// The value after `key=`, or "" when the option is absent; an option given with no value looks the
// same to the caller.
std::string option(const Step& s, const std::string& key) {
    for (const std::string& a : s.args)
        if (a.rfind(key + "=", 0) == 0)
            return a.substr(key.size() + 1);
    return {};
}

// The mask keeps the result to six digits, which with the closing null fit the buffer; `colour`
// reads the same form back.
std::string hex(Color c) {
    char out[8];
    std::snprintf(out, sizeof out, "%06X", unsigned(c & 0xFFFFFF));
    return out;
}

// These two sets decide which verbs the parser lets through. A verb added here also needs its
// branch in the KitForm constructor or in `run`: neither chain ends in an else, so without one the
// line would be skipped silently.
const std::set<std::string> kControlVerbs = {"label", "image",  "picturebox",
                                             "line",  "button", "textbox"};
const std::set<std::string> kStepVerbs = {"press", "drag",  "release",   "events", "move",
                                          "pixel", "drawn", "repainted", "kept",   "focus",
                                          "frame", "text",  "spoken"};

} // namespace

std::string Row::knownFor(const std::string& backend) const {
    for (const auto& [b, why] : known)
        if (b == backend)
            return why;
    return {};
}

// Lines belong to the latest `row` line above them. Within a row, `form` and `known` may stand
// anywhere, but a control after the first step is refused, because the form is built whole before
// any step runs.
std::vector<Row> parseRows(const std::string& text) {
    std::vector<Row> rows;
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        // The row line is cut by hand and not split into words, so quotes and `#` in its
        // description are kept as they are. It must start in the first column.
        if (line.rfind("row ", 0) == 0) {
            const std::size_t colon = line.find(": ");
            if (colon == std::string::npos)
                malformed(n, "a row is `row NAME: what it holds`");
            rows.push_back({.name = line.substr(4, colon - 4), .says = line.substr(colon + 2)});
            continue;
        }
        std::vector<std::string> w = words(line, n);
        if (w.empty())
            continue;
        if (rows.empty())
            malformed(n, "a line before the first row");
        Row& row = rows.back();
        Step step{w[0], {w.begin() + 1, w.end()}, n};
        if (step.verb == "form") {
            row.width = number(step, 0);
            row.height = number(step, 1);
            row.back = colour(step, 2);
        } else if (step.verb == "known") {
            if (step.args.size() != 2)
                malformed(n, "`known BACKEND \"WHY\"`");
            row.known.emplace_back(step.args[0], step.args[1]);
        } else if (kControlVerbs.count(step.verb)) {
            if (!row.steps.empty())
                malformed(n, "controls come before the steps");
            row.controls.push_back(std::move(step));
        } else if (kStepVerbs.count(step.verb)) {
            row.steps.push_back(std::move(step));
        } else {
            malformed(n, "no such word: " + step.verb);
        }
    }
    // A width or height still at its default 0 means that no `form` line came; one that gives zero
    // or less is refused with the same message.
    for (const Row& r : rows)
        if (r.width <= 0 || r.height <= 0)
            throw std::runtime_error("cases.txt: row " + r.name + " has no `form`");
    return rows;
}

// Parsed on the first call and kept for the program's life. If parsing throws, nothing is kept and
// the next call parses again.
const std::vector<Row>& rows() {
    static const std::vector<Row> all = parseRows(kCases);
    return all;
}

const char* roleName(Role role) {
    switch (role) {
    case Role::Button:
        return "button";
    case Role::EditableText:
        return "text";
    case Role::StaticText:
        return "label";
    case Role::Graphic:
        return "graphic";
    case Role::Separator:
        return "separator";
    case Role::RadioButton:
        return "radio";
    case Role::Grouping:
        return "group";
    }
    return "?";
}

KitForm::KitForm(Environment& env, const Row& row)
    : Form(env, {.caption = row.name,
                 .clientWidth = Single(row.width * kTwipsPerPixel),
                 .clientHeight = Single(row.height * kTwipsPerPixel),
                 .backColor = row.back}) {
    constexpr double k = kTwipsPerPixel;
    // Makes a mouse handler that ignores button, shift and place and logs only the given words,
    // which it holds as its own copy.
    auto note = [this](std::string what) {
        return [this, what](Integer, Integer, Single, Single) { events_.push_back(what); };
    };
    MouseDown = note("down form");
    MouseMove = note("move form");
    MouseUp = note("up form");
    // A picture of one colour, as an XPM asset kept for the form's life.
    auto solid = [this](Color c, int w, int h) {
        // Each picture's strings and pointers sit behind their own unique_ptr, so adding another
        // picture moves neither. The pointers are taken only once the text is complete, because a
        // growing vector would move its strings. A 4 by 3 red picture reads "4 3 1 1", "a c
        // #FF0000", then "aaaa" three times.
        auto& text = *xpms_.emplace_back(std::make_unique<std::vector<std::string>>());
        text.push_back(std::to_string(w) + " " + std::to_string(h) + " 1 1");
        text.push_back("a c #" + hex(c));
        for (int y = 0; y < h; ++y)
            text.push_back(std::string(std::size_t(w), 'a'));
        auto& lines = *xpmLines_.emplace_back(std::make_unique<std::vector<const char*>>());
        for (const std::string& t : text)
            lines.push_back(t.c_str());
        return std::span<const char* const>(lines);
    };
    for (const Step& s : row.controls) {
        const std::string& name = s.args.at(0);
        // Arguments 1 to 4 are left, top, width and height in pixels, turned into twips; a
        // control's own arguments therefore start at 5.
        auto box = [&](Layout l) {
            l.left = Single(number(s, 1) * k);
            l.top = Single(number(s, 2) * k);
            l.width = Single(number(s, 3) * k);
            l.height = Single(number(s, 4) * k);
            return l;
        };
        if (s.verb == "label") {
            Layout l = box({.caption = s.args.at(5), .labelFor = option(s, "for")});
            l.borderStyle = flag(s, "border") ? 1 : 0;
            if (const std::string size = option(s, "size"); !size.empty())
                l.font.size = std::stod(size);
            auto& c =
                static_cast<Label&>(*owned_.emplace_back(std::make_unique<Label>(*this, name, l)));
            c.MouseDown = note("down " + name);
            c.MouseUp = note("up " + name);
        } else if (s.verb == "image") {
            // An image is given no size of its own: after its place come the colour and the
            // picture's width and height.
            const Layout l{.left = Single(number(s, 1) * k),
                           .top = Single(number(s, 2) * k),
                           .picture = solid(colour(s, 3), number(s, 4), number(s, 5)),
                           .accessibleName = option(s, "name")};
            auto& c =
                static_cast<Image&>(*owned_.emplace_back(std::make_unique<Image>(*this, name, l)));
            // Clicks are logged only for an image whose line has the word `click`.
            if (flag(s, "click"))
                c.Click = [this, name] { events_.push_back("click " + name); };
        } else if (s.verb == "picturebox") {
            Layout l = box({.picture = solid(colour(s, 5), number(s, 6), number(s, 7))});
            l.borderStyle = flag(s, "border") ? 1 : 0;
            owned_.push_back(std::make_unique<PictureBox>(*this, name, l));
        } else if (s.verb == "line") {
            auto c = std::make_unique<Line>(
                *this, name,
                Line::Ends{Single(number(s, 1) * k), Single(number(s, 2) * k),
                           Single(number(s, 3) * k), Single(number(s, 4) * k)});
            if (s.args.size() > 5)
                c->BorderColor = colour(s, 5);
            owned_.push_back(std::move(c));
        } else if (s.verb == "button") {
            auto& c = static_cast<CommandButton&>(*owned_.emplace_back(
                std::make_unique<CommandButton>(*this, name, box({.caption = s.args.at(5)}))));
            c.Click = [this, name] { events_.push_back("click " + name); };
        } else if (s.verb == "textbox") {
            owned_.push_back(
                std::make_unique<TextBox>(*this, name, box({.caption = s.args.at(5)})));
        }
    }
}

// A vector promises no order for destroying its elements, so they are popped one by one. The event
// log and the picture data are still alive while this body runs.
KitForm::~KitForm() {
    // Last made, first gone, as members go.
    while (!owned_.empty())
        owned_.pop_back();
}

Control& KitForm::control(const std::string& name) const {
    for (const auto& c : owned_)
        if (c->name() == name)
            return *c;
    throw std::runtime_error("no control " + name);
}

// Reading empties the log, so an `events` step sees only what was raised since the one before it.
// Two entries come out as "down lbA; up lbA", none as "".
std::string KitForm::takeEvents() {
    std::string out;
    for (const std::string& e : events_)
        out += (out.empty() ? "" : "; ") + e;
    events_.clear();
    return out;
}

// Settles the probe only in the `move` and `focus` steps; the other steps read the screen as the
// probe has it.
Outcome run(const Row& row, Probe& probe) {
    Driver driver("kit");
    KitForm form(driver.env(), row);
    driver.start(form);
    probe.show(form);
    // Takes the form off the screen on every way out, a thrown error included. Declared after the
    // form and the driver, it is destroyed before them. It exists only once `show` has returned,
    // so a `show` that throws is not followed by `finish`.
    struct Finish {
        Probe& probe;
        ~Finish() { probe.finish(); }
    } finish{probe};
    std::ostringstream failed, unseen;
    auto fail = [&](const Step& s, const std::string& why) {
        failed << "cases.txt:" << s.line << " (" << s.verb << "): " << why << "\n";
    };
    // A pixel the probe cannot see goes to `unseen` and is not a failure; the caller must skip its
    // comparison when nothing comes back.
    auto seePixel = [&](const Step& s, int x, int y) -> std::optional<Color> {
        const std::optional<Color> c = probe.pixel(x, y);
        if (!c)
            unseen << "cases.txt:" << s.line << " (" << s.verb << ") at " << x << ", " << y << "\n";
        return c;
    };
    for (const Step& s : row.steps) {
        if (s.verb == "press") {
            probe.press(number(s, 0), number(s, 1));
        } else if (s.verb == "drag") {
            probe.drag(number(s, 0), number(s, 1));
        } else if (s.verb == "release") {
            probe.release(number(s, 0), number(s, 1));
        } else if (s.verb == "events") {
            if (const std::string got = form.takeEvents(); got != s.args.at(0))
                fail(s, "events \"" + got + "\"");
        } else if (s.verb == "move") {
            // Paints still pending from earlier steps are let through first and then forgotten, so
            // that what `repainted` and `kept` see comes from this move.
            probe.settle();
            probe.forgetDamage();
            Control& c = form.control(s.args.at(0));
            // Several places may follow the name: `move imA 10 20 30 40` goes to 10,20 and then to
            // 30,40 with no settling between, so the damage of both changes is painted together.
            for (std::size_t i = 1; i + 1 < s.args.size(); i += 2) {
                c.Left = Single(number(s, i) * kTwipsPerPixel);
                c.Top = Single(number(s, i + 1) * kTwipsPerPixel);
            }
            probe.settle();
        } else if (s.verb == "pixel") {
            const Color want = colour(s, 2);
            if (const auto got = seePixel(s, number(s, 0), number(s, 1)); got && *got != want)
                fail(s, "#" + hex(*got) + " where #" + hex(want) + " should be");
        } else if (s.verb == "drawn") {
            const int x0 = number(s, 0), y0 = number(s, 1), w = number(s, 2), h = number(s, 3);
            // The listed pixels are in client coordinates, not counted from the box's corner, and
            // only those inside the box are looked at.
            std::set<std::pair<int, int>> want;
            for (std::size_t i = 4; i < s.args.size(); ++i) {
                int px = 0, py = 0;
                if (std::sscanf(s.args[i].c_str(), "%d,%d", &px, &py) != 2)
                    malformed(s.line, "a pixel is X,Y");
                want.insert({px, py});
            }
            std::string extra, missing;
            // The first unseen pixel ends the scan, so a probe without pixels leaves one line in
            // `unseen` and not one for each pixel of the box.
            bool seen = true;
            for (int y = y0; y < y0 + h && seen; ++y)
                for (int x = x0; x < x0 + w && seen; ++x) {
                    const auto got = seePixel(s, x, y);
                    seen = bool(got);
                    if (!got)
                        break;
                    // Drawn means differing from the form's back colour. For `drawn 10 10 3 1
                    // 10,10 12,10` with 10,10 and 11,10 coloured, 11,10 is extra and 12,10 is
                    // missing.
                    const bool differs = *got != row.back;
                    const bool wanted = want.count({x, y}) > 0;
                    if (differs && !wanted)
                        extra += " " + std::to_string(x) + "," + std::to_string(y);
                    if (!differs && wanted)
                        missing += " " + std::to_string(x) + "," + std::to_string(y);
                }
            if (!extra.empty() || !missing.empty())
                fail(s, "drawn besides:" + (extra.empty() ? " none" : extra) +
                            "; not drawn:" + (missing.empty() ? " none" : missing));
        } else if (s.verb == "repainted" || s.verb == "kept") {
            // Both verbs ask one question with opposite answers wanted. Here damage is forgotten
            // only by `move`, so the paints of a later `focus` count too.
            const bool want = s.verb == "repainted";
            if (probe.repainted(number(s, 0), number(s, 1)) != want)
                fail(s, want ? "not repainted" : "repainted");
        } else if (s.verb == "focus") {
            FormHost(form).setFocus(&form.control(s.args.at(0)));
            probe.settle();
        } else if (s.verb == "frame") {
            const FocusFrame want{number(s, 0), number(s, 1), number(s, 2), number(s, 3)};
            const auto got = probe.focusFrame();
            if (!got)
                fail(s, "no focus frame shown");
            else if (!(*got == want))
                fail(s, "the frame is " + std::to_string(got->x) + " " + std::to_string(got->y) +
                            " " + std::to_string(got->w) + " " + std::to_string(got->h));
        } else if (s.verb == "text") {
            Control& c = form.control(s.args.at(0));
            const auto got = probe.drawnText(c);
            // The cast is unchecked: the step must name a label.
            const int size = layoutPixelSize(static_cast<Label&>(c).Font);
            const std::string& how = s.args.at(1);
            if (!got) {
                fail(s, "no text drawn");
                continue;
            }
            // With a layout size of 20 and a floor of 12, 20 is full, 13 to 19 shrunk and 12 the
            // floor. The comma gives the last branch a bool, as `malformed` returns nothing; an
            // unknown word is thus found only when the step runs.
            const bool ok = how == "full" ? got->pixelSize == size
                            : how == "shrunk"
                                ? got->pixelSize < size && got->pixelSize > legibleFloor(size)
                            : how == "floor" ? got->pixelSize == legibleFloor(size)
                                             : (malformed(s.line, "full, shrunk or floor"), false);
            if (!ok)
                fail(s, "drawn at " + std::to_string(got->pixelSize) + " px, the layout's " +
                            std::to_string(size) + ", the floor " +
                            std::to_string(legibleFloor(size)));
            if (s.args.size() > 2 && int(got->lines.size()) != number(s, 2))
                fail(s, std::to_string(got->lines.size()) + " lines");
        } else if (s.verb == "spoken") {
            const auto all = probe.spoken();
            const std::pair<std::string, std::string> want{s.args.at(0), s.args.at(1)};
            // Role and name must both match one entry exactly; further entries and their order do
            // not matter.
            if (std::find(all.begin(), all.end(), want) == all.end()) {
                std::string heard;
                for (const auto& [role, name] : all)
                    heard += " " + role + " \"" + name + "\"";
                fail(s, "not read; read:" + heard);
            }
        }
    }
    return {failed.str(), unseen.str()};
}

} // namespace rt::testing::kit
