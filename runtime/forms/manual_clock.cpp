/*
 * Keeps an unsorted list of deadlines, at most one for each key, and searches it for the earliest
 * whenever time moves.
 */
#include "manual_clock.h"

#include <algorithm>
#include <stdexcept>

namespace rt {

void ManualClock::start(Key key, std::int64_t interval) {
    // Restarting replaces the old entry and takes a new order number, behind others due at the
    // same moment.
    stop(key);
    // An interval below 1 ms would fire without end within one advance.
    interval = std::max<std::int64_t>(interval, 1);
    entries_.push_back({key, now_ + interval, interval, order_++});
}

void ManualClock::once(Key key, std::int64_t due) {
    stop(key);
    // A past deadline is raised to now_, so that next() cannot move the time back.
    entries_.push_back({key, std::max(due, now_), 0, order_++});
}

void ManualClock::stop(Key key) {
    std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
}

bool ManualClock::isRunning(Key key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.key == key; });
}

std::optional<ManualClock::Key> ManualClock::next(std::int64_t until) {
    if (until < now_)
        throw std::invalid_argument("time runs forward");
    // Earliest first; at one moment the ticks before the one-offs, each in start order.
    const auto first = std::min_element(entries_.begin(), entries_.end(), [](auto& a, auto& b) {
        if (a.due != b.due)
            return a.due < b.due;
        if ((a.interval == 0) != (b.interval == 0))
            return b.interval == 0;
        return a.order < b.order;
    });
    if (first == entries_.end() || first->due > until) {
        now_ = until;
        return std::nullopt;
    }
    now_ = first->due;
    // Copied first, as erasing invalidates `first`. A tick is re-armed from its due time: every
    // 100 ms from 0, an advance of 250 fires at 100 and 200 and leaves 300 due.
    const Key key = first->key;
    if (first->interval == 0)
        entries_.erase(first);
    else
        first->due += first->interval;
    return key;
}

} // namespace rt
