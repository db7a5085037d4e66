#pragma once
// A form: the window's client area, its controls in z-order, its events, and the one
// dispatch through which every event runs to completion.
#include "library/errors.h"
#include "control_array.h"
#include "controls.h"
#include "environment.h"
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
};

// What a screen backend is told; the form never sees the toolkit behind it.
class FormBackend {
public:
    virtual ~FormBackend() = default;
    virtual void controlAdded(Control& control) = 0;
    virtual void controlRemoved(Control& control) = 0;
    virtual void controlChanged(Control& control, Aspect aspect) = 0;
    virtual void formChanged(Aspect aspect) = 0;
    virtual void focusChanged(Control* control) = 0;
    virtual void closeForm() = 0;
};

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
    double unitsPerPixel() const { return scaleMode_ == ScaleMode::Twips ? kTwipsPerPixel : 1.0; }
    const FormLayout& layout() const { return layout_; }

    std::function<void()> Load;
    MouseHandler MouseDown, MouseMove, MouseUp;

    // The function library's services, as the handlers call them.
    void MsgBox(const std::string& text, MessageStyle style = MessageStyle::OkOnly,
                const std::string& title = {});
    // Ends the program at once: no statement after it, and no further event, runs.
    [[noreturn]] void End();
    const Locale& locale() const { return env_.locale; }
    const Clock& clock() const { return env_.clock; }
    const std::string& programName() const { return env_.programName; }

    // --- What a backend or the testing driver reports -----------------------------------

    // Raises Load, then starts the timers enabled in the layout and sets the first focus.
    void start();
    bool started() const { return started_; }
    bool ended() const { return ended_; }

    void resizeClient(Single scaleWidth, Single scaleHeight);

    // Mouse input in scale units from the client area's top left. A press goes to the
    // topmost control under the pointer that takes presses, else to the form; while any
    // button is held, moves and the release go where the first press went.
    void mousePress(Integer button, Integer shift, Single x, Single y);
    void mouseMove(Integer buttons, Integer shift, Single x, Single y);
    void mouseRelease(Integer button, Integer shift, Single x, Single y);

    // A press and a release at the centre of a given control, wherever it lies in z-order;
    // ignored for a control that is not shown.
    void pressOnControl(Control& control, Integer button, Integer shift);
    void releaseOnControl(Control& control, Integer button, Integer shift);

    // A click on a control by any means (a native widget, the keyboard): false when the
    // control cannot take it now (hidden, disabled, the program ended).
    bool clickControl(Control& control);
    // The user typed into a text box or chose an option: false when the control cannot
    // take it now (hidden, disabled, the program ended).
    bool userSetText(TextBox& box, const std::string& text);
    bool userSelect(OptionButton& option);

    Control* hitTest(Single x, Single y) const;
    Control* focused() const { return focused_; }
    void setFocus(Control* control);
    // Controls that take focus, in tab order.
    std::vector<Control*> tabOrder() const;
    const std::list<Control*>& zOrder() const { return zorder_; }
    const std::vector<Timer*>& timers() const { return timers_; }

    // A timer's tick, from the scheduler. A tick due while a handler runs waits for it.
    void timerTick(Timer& timer);

    void setBackend(FormBackend* backend);
    FormBackend* backend() const { return backend_; }
    Scheduler& scheduler() const { return env_.scheduler; }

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

    // Container
    Form& form() override { return *this; }
    double originX() const override { return 0; }
    double originY() const override { return 0; }
    bool shown() const override { return true; }
    void propertyChanged(Aspect aspect) override;

    // Converts a layout measure in twips to scale units.
    Single fromTwips(Single twips) const {
        return toSingle(double(twips) / (kTwipsPerPixel / unitsPerPixel()));
    }

private:
    friend class Control;
    friend class Timer;
    struct EndRequest {};

    void registerControl(Control& control);
    void unregisterControl(Control& control);
    void registerTimer(Timer& timer);
    void unregisterTimer(Timer& timer);
    void timerChanged(Timer& timer);
    void controlChanged(Control& control, Aspect aspect);
    void reportError(const std::string& what);
    void finishEnd();
    void runPendingTicks();
    void pressControl(Control& control, Integer button, Integer shift, Single x, Single y);
    void releaseControl(Control& control, Integer button, Integer shift, Single x, Single y);

    Environment& env_;
    FormLayout layout_;
    ScaleMode scaleMode_;
    Single scaleWidth_, scaleHeight_;
    std::list<Control*> zorder_;
    std::vector<Timer*> timers_;
    std::vector<Timer*> pending_;
    FormBackend* backend_ = nullptr;
    Control* focused_ = nullptr;
    int depth_ = 0;
    bool started_ = false;
    bool ended_ = false;

    // Where the held buttons' events go: nothing, the form, or a control.
    enum class Capture { None, Form, Control, Lost };
    Capture capture_ = Capture::None;
    Control* captured_ = nullptr;
    Integer held_ = 0;
};

} // namespace rt
