#pragma once
// The tests' manual clock, one set of rules for every backend: the testing driver's scheduler
// and the page's test clock (?testclock) both run on it. Time moves only when told; the
// ticks that fall due meanwhile come earliest first, timers started earlier first among
// ticks due at the same moment, and a one-off deadline after the ticks due with it.
#include <cstdint>
#include <optional>
#include <vector>

namespace rt {

class ManualClock {
public:
    using Key = std::uintptr_t;

    // Due every interval ms from now on (again from now if it was running).
    void start(Key key, std::int64_t interval);
    // Due once, at the time given (a backend's own deadline), or at once when that is past.
    void once(Key key, std::int64_t due);
    void stop(Key key);
    bool isRunning(Key key) const;
    std::int64_t now() const { return now_; }

    // The next entry due by `until`, or none: moves the time to when it is due and re-arms
    // it (a one-off is gone), so that its handler may stop or restart it. With none left the
    // time is `until`. Time runs forward: an `until` before now throws std::invalid_argument.
    std::optional<Key> next(std::int64_t until);

    // Moves the time on by `by` ms, calling fire(key) for each entry as it falls due.
    template <typename Fire> void advance(std::int64_t by, Fire&& fire) {
        const std::int64_t until = now_ + by;
        while (const std::optional<Key> key = next(until))
            fire(*key);
    }

private:
    struct Entry {
        Key key;
        std::int64_t due;
        std::int64_t interval; // 0: once
        std::uint64_t order;
    };
    std::vector<Entry> entries_;
    std::int64_t now_ = 0;
    std::uint64_t order_ = 0;
};

} // namespace rt
