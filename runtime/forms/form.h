#pragma once
// A form: the window's client area, its controls, its events, and the one dispatch through
// which every event runs to completion.
#include "backend.h"
#include "control_array.h"
#include "controls.h"
#include "library/errors.h"
#include "timer.h"

#include <list>
#include <string>
#include <vector>

namespace rt {

enum class ScaleMode { Twips = 1, Pixels = 3 };

inline constexpr double kTwipsPerPixel = 15;

struct FormLayout {
    std::string caption = "Form1";
    // The client area as placed, in twips (screen position and size).
    Single clientLeft = 0, clientTop = 0, clientWidth = 0, clientHeight = 0;
    ScaleMode scaleMode = ScaleMode::Twips;
    int startUpPosition = 0; // 3: the system places the window
    Color backColor = kButtonFace;
    // The window's description for assistive technology, in Czech (Layout's).
    std::string accessibleDescription;
};

// A form as its program sees it: the client area, the controls the program declares as its
// members, the form's events and the function library's services. A backend drives it
// through FormHost (backend.h); what it may read without driving it is public here.
class Form : public Container, public PropertyOwner {
public:
    Form(Environment& env, const FormLayout& layout);
    ~Form() override;
    Form(const Form&) = delete;

    Property<std::string> Caption;
    Property<Color> BackColor;

    // The client area in scale units, read afresh at each use.
    Single ScaleWidth() const { return scaleWidth_; }
    Single ScaleHeight() const { return scaleHeight_; }
    ScaleMode scaleMode() const { return scaleMode_; }

    std::function<void()> Load;
    MouseHandler MouseDown, MouseMove, MouseUp;

    // The function library's services, as the handlers call them.
    void MsgBox(const std::string& text, MessageStyle style = MessageStyle::OkOnly,
                const std::string& title = {});
    // Ends the program at once: no statement after it, and no further event, runs.
    [[noreturn]] void End();
    // Tells a screen reader's user of a result as it appears (a greeting, a new entry in a
    // table), in the form's own words; nothing on the screen changes.
    void Announce(const std::string& text);
    const Locale& locale() const { return env_.locale; }
    const Clock& clock() const { return env_.clock; }

    // --- What the form is now, for a backend or a test to read -------------------------

    const FormLayout& layout() const { return layout_; }
    double unitsPerPixel() const { return scaleMode_ == ScaleMode::Twips ? kTwipsPerPixel : 1.0; }
    // Converts a layout measure in twips to scale units.
    Single fromTwips(Single twips) const {
        return toSingle(double(twips) / (kTwipsPerPixel / unitsPerPixel()));
    }
    bool started() const { return started_; }
    bool ended() const { return ended_; }
    // Every control, in the order it was made.
    const std::list<Control*>& controls() const { return controls_; }
    const std::vector<Timer*>& timers() const { return timers_; }
    Control* focused() const { return focused_; }
    // Controls that take focus, in tab order.
    std::vector<Control*> tabOrder() const;

    // Container
    Form& form() override { return *this; }
    double originX() const override { return 0; }
    double originY() const override { return 0; }
    bool shown() const override { return true; }
    void propertyChanged(Aspect aspect) override;

private:
    friend class FormHost;
    friend class Control;
    friend class ControlArrayBase;
    friend class Timer;
    struct EndRequest {};

    // Runs one event handler to completion. An error that escapes it is shown in an error
    // message box and the program goes on; End stops it and all that would follow.
    template <class F> void dispatch(F&& handler) {
        if (ended_)
            return;
        ++depth_;
        try {
            handler();
        } catch (const EndRequest&) {
            finishEnd();
        } catch (const std::exception& e) {
            reportError(e.what());
        } catch (...) {
            reportError("Neznámá chyba");
        }
        --depth_;
        if (depth_ == 0)
            runPendingTicks();
    }

    // The controls' and timers' side.
    int nextDeclarationOrder() { return 100000 + declared_++; }
    void registerControl(Control& control);
    void unregisterControl(Control& control);
    void controlLoaded(Control& control);
    void registerTimer(Timer& timer);
    void unregisterTimer(Timer& timer);
    void timerChanged(Timer& timer);
    void controlChanged(Control& control, Aspect aspect);
    void reportError(const std::string& what);
    void finishEnd();
    void runPendingTicks();

    Environment& env_;
    FormLayout layout_;
    ScaleMode scaleMode_;
    Single scaleWidth_, scaleHeight_;
    std::list<Control*> controls_;
    // FormHost::stacking(), made again after a control comes or goes.
    mutable std::vector<Control*> stacking_;
    mutable bool stackingValid_ = false;
    std::vector<Timer*> timers_;
    std::vector<Timer*> pending_;
    FormBackend* backend_ = nullptr;
    Control* focused_ = nullptr;
    int declared_ = 0;
    int depth_ = 0;
    bool started_ = false;
    bool ended_ = false;

    // Where the held buttons' events go: nothing, the form, or a control.
    enum class Capture { None, Form, Control, Lost };
    Capture capture_ = Capture::None;
    Control* captured_ = nullptr;
    Integer held_ = 0;
    // The controls whose events are being raised; one a handler unloads becomes nullptr.
    std::vector<Control*> raising_;
};

} // namespace rt
