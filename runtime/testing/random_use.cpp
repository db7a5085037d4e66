#include "random_use.h"

#include "hostile_texts.h"

#include <algorithm>
#include <sstream>

namespace rt::testing {

std::string controlKey(const Control& control) {
    if (control.Index() < 0)
        return control.name();
    return control.name() + "(" + std::to_string(control.Index()) + ")";
}

Control* findControl(Form& form, const std::string& key) {
    for (Control* c : form.zOrder())
        if (controlKey(*c) == key)
            return c;
    return nullptr;
}

EventSource::EventSource(std::uint64_t seed, std::vector<std::string> texts)
    : rng_(seed), texts_(std::move(texts)) {}

UserEvent EventSource::next(Form& form) {
    using K = UserEvent::Kind;
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng_)); };
    auto anyButton = [&] {
        static constexpr Integer buttons[] = {kLeftButton, kRightButton, kMiddleButton};
        return buttons[pick(3)];
    };
    // Any point in and well around the client area.
    auto point = [&](Single extent) {
        const double e = std::max<double>(extent, 1.0);
        return toSingle(std::uniform_real_distribution<double>(-e, 2 * e)(rng_));
    };
    auto anyControl = [&](auto accept) -> std::string {
        std::vector<const Control*> fit;
        for (const Control* c : form.zOrder())
            if (accept(*c))
                fit.push_back(c);
        return fit.empty() ? std::string() : controlKey(*fit[std::size_t(pick(int(fit.size())))]);
    };

    UserEvent e;
    const int r = pick(100);
    if (r < 15) {
        e.kind = K::Press;
        e.button = anyButton();
    } else if (r < 40) {
        e.kind = K::Move;
    } else if (r < 55) {
        e.kind = K::Release;
        e.button = pick(5) == 0 ? anyButton() : kLeftButton;
    } else if (r < 70) {
        e.kind = K::Click;
        e.control = anyControl([](const Control&) { return true; });
    } else if (r < 78) {
        e.kind = K::Type;
        e.control = anyControl([](const Control& c) { return c.kind() == Kind::TextBox; });
        e.textIndex = std::size_t(pick(int(texts_.size())));
    } else if (r < 83) {
        e.kind = K::Select;
        e.control = anyControl([](const Control& c) { return c.kind() == Kind::OptionButton; });
    } else if (r < 86) {
        e.kind = K::Resize;
        e.x = pick(4) == 0 ? 0 : std::abs(point(form.ScaleWidth()));
        e.y = pick(4) == 0 ? 0 : std::abs(point(form.ScaleHeight()));
    } else {
        e.kind = K::Advance;
        static constexpr std::int64_t steps[] = {1, 10, 25, 50, 999, 1000, 4321};
        e.ms = steps[pick(7)];
    }
    if (e.kind == K::Press || e.kind == K::Move || e.kind == K::Release) {
        e.x = point(form.ScaleWidth());
        e.y = point(form.ScaleHeight());
    }
    return e;
}

bool apply(Driver& d, Form& form, const UserEvent& e, const std::vector<std::string>& texts) {
    using K = UserEvent::Kind;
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
        if (Control* c = findControl(form, e.control); c && c->kind() == Kind::TextBox)
            d.type(static_cast<TextBox&>(*c), texts.at(e.textIndex));
        break;
    case K::Select:
        if (Control* c = findControl(form, e.control); c && c->kind() == Kind::OptionButton)
            d.select(static_cast<OptionButton&>(*c));
        break;
    case K::Resize:
        d.resize(e.x, e.y);
        break;
    case K::Advance:
        d.advance(std::chrono::milliseconds(e.ms));
        break;
    }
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
    }
    return out.str();
}

namespace {

// Replays events on fresh programs (a new one wherever the last ended); the failure, or "".
std::string replay(const SubjectFactory& make, const std::vector<UserEvent>& events,
                   const std::vector<std::string>& texts) {
    auto subject = make();
    for (const UserEvent& e : events) {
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
    int budget = 3000;
    for (std::size_t chunk = std::max<std::size_t>(events.size() / 2, 1); chunk >= 1 && budget > 0;
         chunk /= 2) {
        for (std::size_t start = 0; start < events.size() && budget > 0;) {
            std::vector<UserEvent> fewer;
            fewer.reserve(events.size());
            fewer.insert(fewer.end(), events.begin(), events.begin() + std::ptrdiff_t(start));
            const std::size_t end = std::min(events.size(), start + chunk);
            fewer.insert(fewer.end(), events.begin() + std::ptrdiff_t(end), events.end());
            --budget;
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
    if (std::string why = subject->check(); !why.empty()) {
        result.failure = why;
        return result;
    }
    for (std::size_t i = 0; i < events; ++i) {
        UserEvent e = source.next(subject->form());
        done.push_back(e);
        if (!apply(subject->driver(), subject->form(), e, texts)) {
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
               " events, invariants held";
    std::ostringstream out;
    out << "seed " << seed << ": after " << eventsRun << " events: " << failure
        << "\nshortest event list that fails (" << shortest.size() << " events):\n";
    for (const UserEvent& e : shortest)
        out << "  " << describe(e, texts) << "\n";
    return out.str();
}

std::vector<std::string> randomUseTexts() {
    std::vector<std::string> texts = {"0",   "1",   "2",   "3",          "5",  "12",
                                      "2.5", "3,5", "-2",  "73",         "74", "100",
                                      "50",  "-1",  "Eva", "Petr Novák", " "};
    for (const HostileText& h : hostileTexts())
        texts.push_back(h.text);
    return texts;
}

} // namespace rt::testing
