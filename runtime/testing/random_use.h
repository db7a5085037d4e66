#pragma once
// Seeded random use of a form through the testing driver: presses, moves and releases with
// any buttons anywhere, clicks on any control (shown or not), any text typed, options
// chosen, the client area resized down to zero, time advanced by any amount, and now and
// then the window closed and the program started again. After every
// event the program's invariants are checked; a failure is shrunk to the shortest event list
// that still fails, and reported with its seed.
#include "driver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace rt::testing {

// One user event. Controls are named ("imCihla(12)" for an array element) so that a list
// of events replays on a fresh form.
struct UserEvent {
    // Close: the user closes the window, and starts the program afresh.
    enum class Kind { Press, Move, Release, Click, Type, Select, Resize, Advance, Close };
    Kind kind = Kind::Advance;
    Integer button = 0;
    Single x = 0, y = 0;
    std::string control;
    std::size_t textIndex = 0; // into the texts of the source
    std::int64_t ms = 0;
};

// A program under test: a fresh driver and form, and its invariants.
class Subject {
public:
    virtual ~Subject() = default;
    virtual Driver& driver() = 0;
    virtual Form& form() = 0;
    // "" while the invariants hold, else what is wrong. Called after every event.
    virtual std::string check() = 0;
};
using SubjectFactory = std::function<std::unique_ptr<Subject>()>;

std::string controlKey(const Control& control);
Control* findControl(Form& form, const std::string& key);

class EventSource {
public:
    EventSource(std::uint64_t seed, std::vector<std::string> texts);
    // held: the buttons the user holds down now; most releases let go of one of them.
    UserEvent next(Form& form, Integer held = 0);
    const std::vector<std::string>& texts() const { return texts_; }

private:
    std::mt19937_64 rng_;
    std::vector<std::string> texts_;
};

// Applies an event; false when the program has ended or its window was closed.
bool apply(Driver& driver, Form& form, const UserEvent& event,
           const std::vector<std::string>& texts);
std::string describe(const UserEvent& event, const std::vector<std::string>& texts);

struct RandomUseResult {
    std::uint64_t seed = 0;
    std::size_t eventsRun = 0;
    std::size_t restarts = 0; // the program ended (End, a closed window) and was started afresh
    std::string failure;      // "" when every check held
    std::vector<UserEvent> shortest;
    std::string report(const std::vector<std::string>& texts) const;
};

// Runs `events` random events; where the program ends, a fresh one takes over.
RandomUseResult runRandomUse(const SubjectFactory& make, std::uint64_t seed, std::size_t events,
                             const std::vector<std::string>& texts);

// The texts typed by random use: the hostile texts and a few ordinary numbers and names.
std::vector<std::string> randomUseTexts();

// What a random-use test runs: its own seeds and event count, unless the environment
// names others. RT_RANDOM_EVENTS=100000 is the full run; RT_RANDOM_SEEDS=7,8 replays the
// seeds a report named.
struct RandomUsePlan {
    std::vector<std::uint64_t> seeds;
    std::size_t events = 0;
};
inline constexpr std::size_t kRandomUseEvents = 10000; // a seed's events in ./test
RandomUsePlan randomUsePlan(std::vector<std::uint64_t> seeds,
                            std::size_t events = kRandomUseEvents);

// "" while every timer of the form runs in the scheduler exactly when it is enabled with a
// positive interval on a started form, else the first that does not.
std::string checkTimers(const Driver& driver, const Form& form);

// "" while no message box has been shown, else the first one's text: for programs that
// show none in the use being checked.
std::string checkNoMessage(const Driver& driver);

} // namespace rt::testing
