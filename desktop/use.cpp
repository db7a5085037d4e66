/*
 * Turns a program's use.json into a ProgramUse that the harnesses can play and compare. readUse
 * looks the program up in programs.list, parses the file in its directory and hands the sections
 * to a Reader, which checks them and converts steps, clocks and spoken controls. A fault found on
 * the way throws UseError, with the file named once it is known, so a caller gets a whole
 * declaration or none. The order of the sections matters in one place: the use is read before the
 * compared states, because the state "used" copies its steps.
 */
#include "desktop/use.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <chrono>
#include <fstream>
#include <sstream>

namespace desktop {

namespace {

// programs.list: "name directory description" a line.
std::map<std::string, std::string> directories(const std::string& root,
                                               std::vector<std::string>* order) {
    // The map is sorted by name, so a caller that needs the order of the file passes a list to
    // collect it.
    std::ifstream in(root + "/programs.list");
    if (!in)
        throw UseError(root + "/programs.list cannot be read");
    std::map<std::string, std::string> dirs;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name, dir;
        // Blank lines, lines whose first word starts with # and lines without a directory are
        // passed over. Words after the second are the description and are not read.
        if (!(words >> name) || name[0] == '#' || !(words >> dir))
            continue;
        dirs[name] = dir;
        if (order)
            order->push_back(name);
    }
    return dirs;
}

// Converts the parts of one declaration. It keeps only the file's path, so that each fault can
// name it.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Never returns, so the code after a failed check can rely on what was checked.
    [[noreturn]] void fail(const std::string& what) const { throw UseError(file_ + ": " + what); }

    // An empty list passes here; whether it is allowed is for the caller to decide.
    std::vector<std::string> strings(const QJsonValue& v, const char* what) const {
        if (!v.isArray())
            fail(std::string(what) + " is not a list of names");
        std::vector<std::string> list;
        for (const QJsonValue& s : v.toArray()) {
            if (!s.isString())
                fail(std::string(what) + " holds something not a name");
            list.push_back(s.toString().toStdString());
        }
        return list;
    }

    // Reads one step such as ["click", "im", 18]: the verb comes first, and the places after it
    // depend on the verb.
    Step step(const QJsonValue& v) const {
        const QJsonArray a = v.toArray();
        // A value that is no array converts to an empty one, and the emptiness test comes before
        // a[0] is read.
        if (!v.isArray() || a.isEmpty() || !a[0].isString())
            fail("a step is not [verb, ...]");
        const std::string verb = a[0].toString().toStdString();
        // Place 0 is the verb, so the control is in place 1 and a typed text in place 2.
        const auto name = [&](int i) {
            if (a.size() <= i || !a[i].isString())
                fail(verb + ": no name in place " + std::to_string(i));
            return a[i].toString().toStdString();
        };
        const auto numbers = [&](int count) {
            // The verb counts as one entry: a drag with its 4 numbers must be an array of exactly
            // 5.
            if (a.size() != count + 1)
                fail(verb + " takes " + std::to_string(count) + " numbers");
            std::vector<double> n;
            for (int i = 1; i <= count; ++i) {
                if (!a[i].isDouble())
                    fail(verb + ": not a number in place " + std::to_string(i));
                n.push_back(a[i].toDouble());
            }
            return n;
        };
        // The step starts out as a click, so the click branch fills in only the control and the
        // index.
        Step s{Step::Verb::Click};
        if (verb == "click") {
            s.control = name(1);
            // Three entries carry an index. With two, s.index keeps the default of Step.
            if (a.size() == 3) {
                if (!a[2].isDouble())
                    fail("click: the index is not a number");
                s.index = a[2].toInt();
            } else if (a.size() != 2) {
                fail("click takes a control and an index at most");
            }
        } else if (verb == "type") {
            s.verb = Step::Verb::Type;
            s.control = name(1);
            s.text = name(2);
        } else if (verb == "select") {
            s.verb = Step::Verb::Select;
            s.control = name(1);
        } else if (verb == "clickAt" || verb == "press" || verb == "move" || verb == "release") {
            s.verb = verb == "clickAt" ? Step::Verb::ClickAt
                     : verb == "press" ? Step::Verb::Press
                     : verb == "move"  ? Step::Verb::Move
                                       : Step::Verb::Release;
            s.at = numbers(2);
        } else if (verb == "drag") {
            s.verb = Step::Verb::Drag;
            s.at = numbers(4);
        } else if (verb == "advance") {
            s.verb = Step::Verb::Advance;
            // The fraction is cut before the test, so 0.5 becomes 0 and is refused as well.
            s.milliseconds = int(numbers(1)[0]);
            if (s.milliseconds <= 0)
                fail("advance: not a positive time");
        } else {
            fail("an unknown step: " + verb);
        }
        return s;
    }

    std::vector<Step> steps(const QJsonValue& v) const {
        // An absent key means no steps, while a key that holds something other than a list is a
        // fault.
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            fail("the steps are not a list");
        std::vector<Step> list;
        for (const QJsonValue& s : v.toArray())
            list.push_back(step(s));
        return list;
    }

    // "2026-12-22 10:45:06" as a date value: days since 30.12.1899 and the day's fraction.
    double clock(const QJsonValue& v) const {
        // Anchored at both ends, so nothing may stand before or after the time. A value that is
        // not a string converts to an empty one and fails the match too.
        static const QRegularExpression form(
            QStringLiteral("\\A(\\d{4})-(\\d\\d)-(\\d\\d) (\\d\\d):(\\d\\d):(\\d\\d)\\z"));
        const auto m = form.match(v.toString());
        if (!m.hasMatch())
            fail("a clock is not \"yyyy-mm-dd hh:mm:ss\"");
        using namespace std::chrono;
        // The pattern checks only digits. A year_month_day keeps an impossible date such as 30
        // February as it is, and ok() then tells.
        const year_month_day day{year(m.captured(1).toInt()), month(m.captured(2).toUInt()),
                                 std::chrono::day(m.captured(3).toUInt())};
        if (!day.ok())
            fail("no such day: " + v.toString().toStdString());
        // Both dates become day counts, so leap years are accounted for: 1 January 1900 gives 2.
        const double days = (sys_days(day) - sys_days(1899y / December / 30)).count();
        // The divisor is a double, which keeps the fraction: 18:00:00 is 64800 / 86400.0 = 0.75.
        return days +
               (m.captured(4).toInt() * 3600 + m.captured(5).toInt() * 60 + m.captured(6).toInt()) /
                   86400.0;
    }

    // "imCihla(3)", or "imCihla(0..20)" for a run of elements whose names hold {i}.
    void spoken(const QJsonObject& o, std::vector<Spoken>& into) const {
        // Group 1 is the control, group 2 the index or the first of a run, group 3 the last of the
        // run.
        static const QRegularExpression key(
            QStringLiteral("\\A(\\w+)(?:\\((\\d+)(?:\\.\\.(\\d+))?\\))?\\z"));
        for (auto it = o.begin(); it != o.end(); ++it) {
            const auto m = key.match(it.key());
            const QJsonArray a = it.value().toArray();
            if (!m.hasMatch() || a.size() < 2 || a.size() > 3 || !a[0].isString() ||
                !a[1].isString() || (a.size() == 3 && !a[2].isString()))
                fail("not control: [role, name, place]: " + it.key().toStdString());
            // A key without an index gives first = last = -1, so the loop runs once and the entry
            // keeps -1. "(3)" runs once with 3, and "(16..18)" runs three times.
            const int first = m.captured(2).isEmpty() ? -1 : m.captured(2).toInt();
            const int last = m.captured(3).isEmpty() ? first : m.captured(3).toInt();
            for (int i = first; i <= last; ++i) {
                Spoken s;
                s.control = m.captured(1).toStdString();
                s.index = i;
                s.role = a[0].toString().toStdString();
                QString name = a[1].toString();
                // Replaced before the slashes are looked at, so a pattern can hold the index too.
                name.replace(QStringLiteral("{i}"), QString::number(i));
                // The length test keeps a lone "/" a plain name; otherwise it would count as both
                // the opening and the closing slash.
                if (name.size() >= 2 && name.startsWith('/') && name.endsWith('/')) {
                    s.pattern = true;
                    name = name.mid(1, name.size() - 2);
                }
                s.name = name.toStdString();
                // A missing third entry is kept as an empty place, which the check below lets
                // through.
                s.place = a.size() == 3 ? a[2].toString().toStdString() : "";
                if (s.place != "" && s.place != "hidden" && s.place != "outside" &&
                    s.place != "any")
                    fail("a place is hidden, outside or any: " + s.place);
                into.push_back(s);
            }
        }
    }

private:
    std::string file_;
};

} // namespace

// Throws UseError if the program is not listed, its file cannot be read or a check on a section
// fails.
ProgramUse readUse(const std::string& root, const std::string& program) {
    const auto dirs = directories(root, nullptr);
    const auto dir = dirs.find(program);
    if (dir == dirs.end())
        throw UseError(program + ": not in programs.list");
    ProgramUse u;
    u.program = program;
    u.directory = dir->second;
    u.file = root + "/" + dir->second + "/use.json";
    const Reader r(u.file);
    QFile file(QString::fromStdString(u.file));
    if (!file.open(QIODevice::ReadOnly))
        r.fail("cannot be read; every program declares its typical use there");
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Text that does not parse gives a null document, so this one test catches broken JSON as well
    // as a top level that is no object.
    if (!doc.isObject())
        r.fail("not a JSON object: " + error.errorString().toStdString());
    const QJsonObject o = doc.object();
    u.about = o["about"].toString().toStdString();
    // An absent tabOrder is undefined, not an array, so strings() refuses it.
    u.tabOrder = r.strings(o["tabOrder"], "tabOrder");
    if (u.tabOrder.empty())
        r.fail("tabOrder names no control");
    // Left unset when absent, so that a reader can tell "not declared" from a declared list.
    if (o.contains("tabOrderAfterUse"))
        u.tabOrderAfterUse = r.strings(o["tabOrderAfterUse"], "tabOrderAfterUse");
    // Must come before the compared states, since "used" copies these steps below.
    u.use = r.steps(o["use"]);

    const QJsonObject compare = o["compare"].toObject();
    for (auto it = compare.begin(); it != compare.end(); ++it) {
        const QJsonObject c = it.value().toObject();
        State s;
        const std::string name = it.key().toStdString();
        // Steps written under "start" or "used" are not read: the first has none and the second
        // takes the whole use.
        if (name == "used")
            s.steps = u.use;
        else if (name != "start")
            s.steps = r.steps(c["steps"]);
        s.locale = c["locale"].toString().toStdString();
        if (s.locale != "" && s.locale != "en")
            r.fail(name + ": the locale is Czech (none) or \"en\"");
        if (c.contains("clock"))
            s.clock = r.clock(c["clock"]);
        // The limit has no default, so each compared state must declare its own.
        if (!c["limit"].isDouble())
            r.fail(name + ": no limit for the pixels that may differ");
        s.limit = c["limit"].toDouble();
        if (c.contains("largestRegion"))
            s.largestRegion = c["largestRegion"].toInt();
        u.states[name] = s;
    }

    // The section is required: if it is absent, the object is empty and the caption check fails.
    const QJsonObject spoken = o["spoken"].toObject();
    if (!spoken["caption"].isString())
        r.fail("spoken: no caption");
    u.spoken.caption = spoken["caption"].toString().toStdString();
    r.spoken(spoken["start"].toObject(), u.spoken.start);
    r.spoken(spoken["used"].toObject(), u.spoken.used);
    if (u.spoken.start.empty() || u.spoken.used.empty())
        r.fail("spoken: the controls at start and after the use");
    u.spoken.announced = spoken["announced"].toString().toStdString();

    // Soak steps are kept as lists of words, not as Step values, because a place may hold a range
    // such as "0..9" where Step needs a number. Numbers are written with QString's default of six
    // significant digits, so 5 becomes "5" and 3.5 stays "3.5".
    const auto words = [&](const QJsonValue& steps) {
        std::vector<std::vector<std::string>> list;
        for (const QJsonValue& step : steps.toArray()) {
            std::vector<std::string> w;
            for (const QJsonValue& v : step.toArray())
                w.push_back(v.isDouble() ? QString::number(v.toDouble()).toStdString()
                                         : v.toString().toStdString());
            if (w.empty())
                r.fail("soak: an empty step");
            list.push_back(w);
        }
        return list;
    };
    // Without a "soak" key the array is empty and no gesture is added.
    for (const QJsonValue& g : o["soak"].toArray()) {
        const QJsonObject go = g.toObject();
        SoakGesture gesture;
        // A gesture that declares no weight counts as 1; a declared 0 or less is refused below.
        gesture.weight = go["weight"].toInt(1);
        gesture.anyButton = go["anyButton"].toBool();
        gesture.steps = words(go["steps"]);
        if (gesture.steps.empty() || gesture.weight < 1)
            r.fail("soak: a gesture is a weight and its steps");
        u.soak.push_back(gesture);
    }
    if (o.contains("soakRepeat")) {
        const QJsonObject so = o["soakRepeat"].toObject();
        // The setup may be empty, but a missing "times" reads as 0 and is refused.
        SoakRepeat repeat{so["about"].toString().toStdString(), words(so["setup"]),
                          so["click"].toString().toStdString(), so["times"].toInt()};
        if (repeat.click.empty() || repeat.times < 1)
            r.fail("soakRepeat: a control to click and how many times");
        u.soakRepeat = repeat;
    }
    return u;
}

// The names come in the order of programs.list, not sorted as in the map.
std::vector<std::string> listedPrograms(const std::string& root) {
    std::vector<std::string> all;
    directories(root, &all);
    return all;
}

// An empty "only" means every listed program. The uses follow the order of the names, and the
// first faulty declaration throws, so no partial list is returned.
std::vector<ProgramUse> readUses(const std::string& root, const std::vector<std::string>& only) {
    std::vector<std::string> all;
    directories(root, &all);
    std::vector<ProgramUse> uses;
    for (const std::string& p : only.empty() ? all : only)
        uses.push_back(readUse(root, p));
    return uses;
}

} // namespace desktop
