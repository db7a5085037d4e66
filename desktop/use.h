#pragma once
// A program's typical use, declared once in its own directory (use.json) and read by every
// harness: the desktop tests, the AT-SPI test, the screenshots, the soak and the pixel
// comparison with the web page (the browser tests read the same file, and the web benchmarks
// its "bench" scenes). The programs come from programs.list; a harness takes those its build
// has.
//
// A step is an array: ["click", control] or ["click", control, index] for an element of a
// control array, ["type", box, text], ["select", option], ["clickAt", x, y],
// ["drag", x1, y1, x2, y2], ["press", x, y], ["move", x, y], ["release", x, y] and
// ["advance", milliseconds]. Points are in pixels from the client area's top left.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace desktop {

struct Step {
    enum class Verb { Click, Type, Select, ClickAt, Drag, Press, Move, Release, Advance };
    Verb verb;
    std::string control;    // Click, Type, Select
    int index = -1;         // Click on an element of a control array
    std::string text;       // Type
    std::vector<double> at; // ClickAt, Press, Move, Release: x, y; Drag: x1, y1, x2, y2
    int milliseconds = 0;   // Advance
};

// A state the pixel comparison takes beside the use: its own steps, locale and clock.
struct State {
    std::vector<Step> steps;
    std::string locale;          // "" or "en": the Czech locale, or the English one
    std::optional<double> clock; // the wall clock, as a date value, where not the test's
    double limit = 0;            // the share of pixels that may differ one pixel aside
    std::optional<int> largestRegion;
};

// What AT-SPI reads of one control: its role, its name (a pattern when written /.../) and
// where it stands: "" inside the window, "hidden", "outside" the window's edge, or "any" where
// a real clock decides (a ball in flight).
struct Spoken {
    std::string control;
    int index = -1;
    std::string role, name, place;
    bool pattern = false;
};

struct SpokenCase {
    std::string caption;
    std::vector<Spoken> start, used;
    std::string announced; // a pattern heard renamed after the use, or ""
};

// One gesture of the soak: the steps, where a number may be a range "a..b" drawn at random
// and a text may hold "{a..b}"; any: the pointer's button drawn at random.
struct SoakGesture {
    int weight = 1;
    std::vector<std::vector<std::string>> steps; // each step's words, as written
    bool anyButton = false;
};

// The soak's second part, where a program declares one: after the setup, one control clicked
// this many times in a row, its memory read as for the gestures.
struct SoakRepeat {
    std::string about;
    std::vector<std::vector<std::string>> setup;
    std::string click;
    int times = 0;
};

struct ProgramUse {
    std::string program, directory, file;
    std::string about;
    std::vector<std::string> tabOrder;
    std::optional<std::vector<std::string>> tabOrderAfterUse;
    std::vector<Step> use;
    std::map<std::string, State> states; // "start", "used" and the others compared
    SpokenCase spoken;
    std::vector<SoakGesture> soak;
    std::optional<SoakRepeat> soakRepeat;
};

struct UseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The programs' names, in the order of programs.list.
std::vector<std::string> listedPrograms(const std::string& sourceRoot);

// The declarations of these programs (all of programs.list when empty) under the source
// root; throws UseError, naming the file and the fault, for one that cannot be read.
std::vector<ProgramUse> readUses(const std::string& sourceRoot,
                                 const std::vector<std::string>& programs = {});
ProgramUse readUse(const std::string& sourceRoot, const std::string& program);

} // namespace desktop
