/*
 * Drives a program with events drawn from a seed and checks its invariants after each one.
 * EventSource draws an event from the form's present state, apply sends it through the driver, and
 * a false result makes the caller build a new subject. On a failure the events so far are replayed
 * with runs of them left out, until a short list that still fails remains. Events hold control
 * keys and text indexes instead of pointers, so the same text list must be passed to drawing,
 * applying and describing.
 */
#include "random_use.h"

#include "hostile_texts.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace rt::testing {

// A control with a negative Index gets its bare name, any other "name(index)". findControl takes
// this form apart again, so the two must change together.
std::string controlKey(const Control& control) {
    if (control.Index() < 0)
        return control.name();
    return control.name() + "(" + std::to_string(control.Index()) + ")";
}

Control* findControl(Form& form, const std::string& key) {
    // "name" or "name(index)", matched without building a key for each of thousands.
    std::string_view name = key;
    Integer index = -1;
    // For "imCihla(3)" the name is cut at position 7 and stoi reads "3)" as 3, stopping at the
    // bracket. Brackets with no number in them make stoi throw. A key without brackets keeps index
    // -1 and so does not match an array element.
    if (const auto open = key.find('('); open != std::string::npos && key.back() == ')') {
        name = std::string_view(key).substr(0, open);
        index = Integer(std::stoi(key.substr(open + 1)));
    }
    for (Control* c : form.controls())
        if (c->Index() == index && c->name() == name)
            return c;
    return nullptr;
}

EventSource::EventSource(std::uint64_t seed, std::vector<std::string> texts)
    : rng_(seed), texts_(std::move(texts)) {}

// The order and number of draws are part of what a seed means: one draw more or less changes the
// events after it. The standard fixes the engine's output but not that of the distributions, so a
// seed may give other events with another standard library.
UserEvent EventSource::next(Form& form, Integer held) {
    using K = UserEvent::Kind;
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng_)); };
    auto anyButton = [&] {
        static constexpr Integer buttons[] = {kLeftButton, kRightButton, kMiddleButton};
        return buttons[pick(3)];
    };
    // Any point in and well around the client area, as laid out or as it is now, whichever
    // is larger: a window shrunk to nothing still gets events where its controls stand.
    auto point = [&](Single now, Single laidOut) {
        // With a width of 0 now and 300 laid out, points run from -300 to 600. The floor of 1
        // keeps the range from shrinking to a single point.
        const double e = std::max({double(now), double(laidOut), 1.0});
        return toSingle(std::uniform_real_distribution<double>(-e, 2 * e)(rng_));
    };
    const Single laidOutWidth = form.fromTwips(form.layout().clientWidth);
    const Single laidOutHeight = form.fromTwips(form.layout().clientHeight);
    // A client size from nothing to twice the layout's, so that sizes do not drift.
    auto size = [&](Single laidOut) {
        // Zero gets a quarter of the draws to itself, because the continuous range below would
        // hardly ever hit it exactly.
        if (pick(4) == 0)
            return Single(0);
        const double e = std::max(double(laidOut), 1.0);
        return toSingle(std::uniform_real_distribution<double>(0, 2 * e)(rng_));
    };
    // A name first, then an element of it: the button beside a control array of thousands
    // is clicked as often as the array.
    auto anyControl = [&](auto accept) -> std::string {
        std::vector<std::vector<const Control*>> byName;
        std::map<std::string, std::size_t> slot;
        for (const Control* c : form.controls()) {
            if (!accept(*c))
                continue;
            // slot maps a name to its place in byName. The size is read before the new list is
            // added, so it is the place that list will take.
            auto [it, added] = slot.try_emplace(c->name(), byName.size());
            if (added)
                byName.emplace_back();
            byName[it->second].push_back(c);
        }
        // No control fits, for example on a form without text boxes. The event is still returned,
        // with an empty key.
        if (byName.empty())
            return {};
        const auto& elements = byName[std::size_t(pick(int(byName.size())))];
        return controlKey(*elements[std::size_t(pick(int(elements.size())))]);
    };

    UserEvent e;
    // Shares in percent: press 15, move 25, release 15, click 15, type 8, select 5, resize 3, and
    // advance the remaining 14. Close is drawn separately, about once in 200 events, and overrides
    // r.
    const int r = pick(100);
    if (pick(200) == 0) {
        e.kind = K::Close;
    } else if (r < 15) {
        e.kind = K::Press;
        e.button = anyButton();
    } else if (r < 40) {
        e.kind = K::Move;
    } else if (r < 55) {
        e.kind = K::Release;
        // Mostly a button that is held, else any: a release with no press before it.
        std::vector<Integer> down;
        for (Integer b : {kLeftButton, kRightButton, kMiddleButton})
            if (held & b)
                down.push_back(b);
        // With buttons down, one draw in five still takes any of the three, which may happen to be
        // a held one.
        e.button =
            down.empty() || pick(5) == 0 ? anyButton() : down[std::size_t(pick(int(down.size())))];
    } else if (r < 70) {
        e.kind = K::Click;
        e.control = anyControl([](const Control&) { return true; });
    } else if (r < 78) {
        e.kind = K::Type;
        e.control = anyControl([](const Control& c) { return dynamic_cast<const TextBox*>(&c); });
        // The list must hold at least one text, since the index is drawn from 0 to size - 1. It is
        // drawn even when there is no text box, which keeps the sequence of draws the same.
        e.textIndex = std::size_t(pick(int(texts_.size())));
    } else if (r < 83) {
        e.kind = K::Select;
        e.control =
            anyControl([](const Control& c) { return dynamic_cast<const OptionButton*>(&c); });
    } else if (r < 86) {
        e.kind = K::Resize;
        e.x = size(laidOutWidth);
        e.y = size(laidOutHeight);
    } else {
        e.kind = K::Advance;
        static constexpr std::int64_t steps[] = {1, 10, 25, 50, 999, 1000, 4321, 60000};
        e.ms = steps[pick(8)];
    }
    if (e.kind == K::Press || e.kind == K::Move || e.kind == K::Release) {
        e.x = point(form.ScaleWidth(), laidOutWidth);
        e.y = point(form.ScaleHeight(), laidOutHeight);
    }
    return e;
}

bool apply(Driver& d, Form& form, const UserEvent& e, const std::vector<std::string>& texts) {
    using K = UserEvent::Kind;
    // An ended form is sent nothing more; false tells the caller to replace the subject.
    if (form.ended())
        return false;
    switch (e.kind) {
    case K::Press:
        d.press(e.x, e.y, e.button);
        break;
    case K::Move:
        d.move(e.x, e.y);
        break;
    case K::Release:
        d.release(e.x, e.y, e.button);
        break;
    case K::Click:
        if (Control* c = findControl(form, e.control))
            d.click(*c);
        break;
    case K::Type:
        // A missing control gives null, and the cast keeps it null, so the event does nothing.
        // That matters in shrinking, where the events that led to this one may be gone.
        if (auto* box = dynamic_cast<TextBox*>(findControl(form, e.control)))
            d.type(*box, texts.at(e.textIndex));
        break;
    case K::Select:
        if (auto* option = dynamic_cast<OptionButton*>(findControl(form, e.control)))
            d.select(*option);
        break;
    case K::Resize:
        d.resize(e.x, e.y);
        break;
    case K::Advance:
        d.advance(std::chrono::milliseconds(e.ms));
        break;
    case K::Close:
        // The form is not told of the close: the caller drops it and makes a fresh subject.
        return false;
    }
    // Asked again because the event just applied may itself have ended the program.
    return !form.ended();
}

std::string describe(const UserEvent& e, const std::vector<std::string>& texts) {
    using K = UserEvent::Kind;
    std::ostringstream out;
    switch (e.kind) {
    case K::Press:
        out << "press(" << e.x << ", " << e.y << ", button " << e.button << ")";
        break;
    case K::Move:
        out << "move(" << e.x << ", " << e.y << ")";
        break;
    case K::Release:
        out << "release(" << e.x << ", " << e.y << ", button " << e.button << ")";
        break;
    case K::Click:
        out << "click(" << e.control << ")";
        break;
    case K::Type: {
        const std::string& t = texts.at(e.textIndex);
        // The index and the full size identify the text, of which at most 24 bytes are printed.
        out << "type(" << e.control << ", text #" << e.textIndex << " of " << t.size()
            << " bytes: \"" << t.substr(0, 24) << (t.size() > 24 ? "...\")" : "\")");
        break;
    }
    case K::Select:
        out << "select(" << e.control << ")";
        break;
    case K::Resize:
        out << "resize(" << e.x << ", " << e.y << ")";
        break;
    case K::Advance:
        out << "advance(" << e.ms << "ms)";
        break;
    case K::Close:
        out << "close the window; start afresh";
        break;
    }
    return out.str();
}

namespace {

// Replays events on fresh programs (a new one wherever the last ended); the failure, or "".
std::string replay(const SubjectFactory& make, const std::vector<UserEvent>& events,
                   const std::vector<std::string>& texts) {
    auto subject = make();
    for (const UserEvent& e : events) {
        // Restarts and checks must follow the same steps as runRandomUse, or a list that failed
        // there could pass here. After a restart the check looks at the fresh subject, not at the
        // one that ended.
        if (!apply(subject->driver(), subject->form(), e, texts))
            subject = make();
        if (std::string why = subject->check(); !why.empty())
            return why;
    }
    return {};
}

// Removes ever smaller runs of events while the list still fails, within a bounded number
// of replays.
std::vector<UserEvent> shrink(const SubjectFactory& make, std::vector<UserEvent> events,
                              const std::vector<std::string>& texts) {
    // Counts replays, each of which may run thousands of events. If nothing can be removed from
    // 10000 events, the budget runs out at runs of 4, so the result is short but not always the
    // shortest possible.
    int budget = 3000;
    // Eight events are tried in runs of 4, then 2, then 1: large runs clear most of the list
    // cheaply before single events are tried.
    for (std::size_t chunk = std::max<std::size_t>(events.size() / 2, 1); chunk >= 1 && budget > 0;
         chunk /= 2) {
        for (std::size_t start = 0; start < events.size() && budget > 0;) {
            std::vector<UserEvent> fewer;
            fewer.reserve(events.size());
            fewer.insert(fewer.end(), events.begin(), events.begin() + std::ptrdiff_t(start));
            const std::size_t end = std::min(events.size(), start + chunk);
            fewer.insert(fewer.end(), events.begin() + std::ptrdiff_t(end), events.end());
            --budget;
            // Any failure counts, not just the one first seen. After a removal start stays put,
            // because the next run has moved into the gap; otherwise it steps over the run that is
            // needed. An empty list replays without a check and so passes, which keeps at least
            // one event.
            if (!replay(make, fewer, texts).empty())
                events = std::move(fewer);
            else
                start += chunk;
        }
        if (chunk == 1)
            break;
    }
    return events;
}

} // namespace

RandomUseResult runRandomUse(const SubjectFactory& make, std::uint64_t seed, std::size_t events,
                             const std::vector<std::string>& texts) {
    RandomUseResult result;
    result.seed = seed;
    EventSource source(seed, texts);
    std::vector<UserEvent> done;
    auto subject = make();
    // A subject that is wrong before any event is reported at once with an empty event list, as
    // there is nothing to shrink.
    if (std::string why = subject->check(); !why.empty()) {
        result.failure = why;
        return result;
    }
    for (std::size_t i = 0; i < events; ++i) {
        UserEvent e = source.next(subject->form(), subject->driver().buttonsHeld());
        // Recorded before it is applied, so the list includes the event that fails and those that
        // end the program; a replay then restarts at the same places.
        done.push_back(e);
        if (!apply(subject->driver(), subject->form(), e, texts)) {
            // The source is not seeded again, so the fresh program meets new events. The new
            // subject is made before the old one is destroyed, so both exist for a moment.
            subject = make();
            ++result.restarts;
        }
        ++result.eventsRun;
        if (std::string why = subject->check(); !why.empty()) {
            result.failure = why;
            result.shortest = shrink(make, done, texts);
            return result;
        }
    }
    return result;
}

std::string RandomUseResult::report(const std::vector<std::string>& texts) const {
    if (failure.empty())
        return "seed " + std::to_string(seed) + ": " + std::to_string(eventsRun) +
               " events, invariants held" +
               (restarts ? ", " + std::to_string(restarts) + " fresh starts" : "");
    std::ostringstream out;
    out << "seed " << seed << ": after " << eventsRun << " events: " << failure
        << "\nshortest event list that fails (" << shortest.size() << " events):\n";
    for (const UserEvent& e : shortest)
        out << "  " << describe(e, texts) << "\n";
    return out.str();
}

std::vector<std::string> randomUseTexts() {
    // These 17 come first, so "text #17" in a report is the first hostile text. Adding or moving a
    // text changes what a seed types.
    std::vector<std::string> texts = {"0",   "1",   "2",   "3",          "5",  "12",
                                      "2.5", "3,5", "-2",  "73",         "74", "100",
                                      "50",  "-1",  "Eva", "Petr Novák", " "};
    for (const HostileText& h : hostileTexts())
        texts.push_back(h.text);
    return texts;
}

RandomUsePlan randomUsePlan(std::vector<std::uint64_t> seeds, std::size_t events) {
    RandomUsePlan plan{std::move(seeds), events};
    // A variable that is set but empty counts as unset. A value that does not start with a number
    // makes stoull throw.
    if (const char* n = std::getenv("RT_RANDOM_EVENTS"); n && *n)
        plan.events = std::stoull(n);
    if (const char* list = std::getenv("RT_RANDOM_SEEDS"); list && *list) {
        // The named seeds replace the test's own instead of joining them. Empty pieces are
        // skipped, so "7,,8," gives 7 and 8.
        plan.seeds.clear();
        std::istringstream in(list);
        for (std::string seed; std::getline(in, seed, ',');)
            if (!seed.empty())
                plan.seeds.push_back(std::stoull(seed));
    }
    return plan;
}

std::string checkTimers(const Driver& driver, const Form& form) {
    for (const Timer* t : form.timers()) {
        // Before the start and after the end no timer may run, whatever its settings, so one left
        // in the scheduler by an ended form is reported too.
        const bool due = form.started() && !form.ended() && t->ticking();
        if (driver.timerRunning(*t) != due)
            return t->name() + (due ? " is enabled but does not run" : " runs but is not enabled");
    }
    return {};
}

std::string checkNoMessage(const Driver& driver) {
    // Messages stay recorded until clearMessages, so one box keeps this check failing after later
    // events as well.
    return driver.messages().empty() ? std::string()
                                     : "a message box: " + driver.messages().front().text;
}

} // namespace rt::testing
