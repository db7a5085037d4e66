#pragma once
// The conformance kit: contract cases every backend passes, read from one data file
// (conformance/cases.txt, compiled in), each a small form and what must hold of it. A
// backend's test runs each row through a Probe of its own, which puts the form on that
// backend's screen, feeds it input the way its screen does, and reports what it shows:
// pixels, what it repainted, the focus frame, the text it drew, what assistive technology
// reads. The row's checks are made here, once, for every backend.
#include "forms/form.h"
#include "testing/driver.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt::testing::kit {

// One line of a row after its controls: an input, a change, or something that must hold.
struct Step {
    std::string verb;              // the first word
    std::vector<std::string> args; // the others, a quoted text as one
    int line = 0;                  // in cases.txt
};

struct Row {
    std::string name;
    std::string says;          // what the row holds, in a few words
    int width = 0, height = 0; // the client area, in pixels
    Color back = kWhite;
    std::vector<Step> controls;
    std::vector<Step> steps;
    // Backends that differ from the row today, each with the reason.
    std::vector<std::pair<std::string, std::string>> known;
    std::string knownFor(const std::string& backend) const;
};

// Every row of the compiled-in cases; throws std::runtime_error on a malformed line.
const std::vector<Row>& rows();
std::vector<Row> parseRows(const std::string& text);

// A row's form: its controls as the row lays them out (in pixels, here in twips), and a log
// of the events they raise ("down lbA", "up form", "click imB").
class KitForm : public Form {
public:
    KitForm(Environment& env, const Row& row);
    ~KitForm() override;
    Control& control(const std::string& name) const;
    std::string takeEvents();

private:
    std::vector<std::unique_ptr<std::vector<std::string>>> xpms_;
    std::vector<std::unique_ptr<std::vector<const char*>>> xpmLines_;
    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<std::string> events_;
};

// What a role is called in the rows.
const char* roleName(Role role);

// A text as a backend drew it: the size in pixels and the lines.
struct DrawnText {
    int pixelSize = 0;
    std::vector<std::string> lines;
};

// One backend's view of a row's form. Points and boxes are pixels of the client area.
class Probe {
public:
    virtual ~Probe() = default;
    virtual std::string backend() const = 0; // "qt", "web"
    // Puts the started form on the screen and paints it.
    virtual void show(KitForm& form) = 0;
    // Takes the form off the screen, before it goes.
    virtual void finish() = 0;
    // Lets the screen catch up with what changed: the backend's flush and paint.
    virtual void settle() = 0;
    // Input as the screen delivers it (left button).
    virtual void press(int x, int y) = 0;
    virtual void drag(int x, int y) = 0;
    virtual void release(int x, int y) = 0;
    // The colour shown at a pixel, or nullopt where this probe cannot see pixels.
    virtual std::optional<Color> pixel(int x, int y) = 0;
    // Whether a pixel was repainted since the last forgetDamage.
    virtual void forgetDamage() = 0;
    virtual bool repainted(int x, int y) = 0;
    // The focus frame shown now, if any.
    virtual std::optional<FocusFrame> focusFrame() = 0;
    // How a label's caption was drawn.
    virtual std::optional<DrawnText> drawnText(const Control& control) = 0;
    // What assistive technology reads: a role and a name per control.
    virtual std::vector<std::pair<std::string, std::string>> spoken() = 0;
};

// What a row's run found: the checks that failed, and those this probe cannot make (a
// pixel the fake page leaves to the browser), line by line; both "" when all holds.
struct Outcome {
    std::string failed;
    std::string unseen;
};
Outcome run(const Row& row, Probe& probe);

} // namespace rt::testing::kit
