#include "form.h"

#include <algorithm>

namespace rt {

Form::Form(Environment& env, const FormLayout& layout)
    : Caption(*this, Aspect::Content, layout.caption),
      BackColor(*this, Aspect::Style, layout.backColor), env_(env), layout_(layout),
      scaleMode_(layout.scaleMode), scaleWidth_(fromTwips(layout.clientWidth)),
      scaleHeight_(fromTwips(layout.clientHeight)) {}

Form::~Form() = default;

void Form::propertyChanged(Aspect aspect) {
    if (backend_)
        backend_->formChanged(aspect);
}

void Form::MsgBox(const std::string& text, MessageStyle style, const std::string& title) {
    env_.messages.show({text, style, title.empty() ? env_.programName : title});
}

void Form::End() {
    throw EndRequest{};
}

void Form::finishEnd() {
    if (ended_)
        return;
    ended_ = true;
    pending_.clear();
    for (Timer* t : timers_)
        env_.scheduler.stop(*t);
    if (backend_)
        backend_->closeForm();
}

void Form::reportError(const std::string& what) {
    MsgBox(what, MessageStyle::Critical);
}

void Form::start() {
    if (started_ || ended_)
        return;
    dispatch([this] {
        if (Load)
            Load();
    });
    if (ended_)
        return;
    started_ = true;
    for (Timer* t : timers_)
        if (t->ticking())
            env_.scheduler.start(*t);
    auto order = tabOrder();
    setFocus(order.empty() ? nullptr : order.front());
}

void Form::resizeClient(Single scaleWidth, Single scaleHeight) {
    scaleWidth_ = scaleWidth;
    scaleHeight_ = scaleHeight;
}

void Form::registerControl(Control& control) {
    control.pos_ = controls_.insert(controls_.end(), &control);
    stackingValid_ = false;
}

void Form::controlLoaded(Control& control) {
    if (backend_)
        backend_->controlAdded(control);
}

void Form::unregisterControl(Control& control) {
    if (focused_ == &control)
        focused_ = nullptr;
    if (captured_ == &control) {
        captured_ = nullptr;
        capture_ = Capture::Lost;
    }
    std::replace(raising_.begin(), raising_.end(), &control, static_cast<Control*>(nullptr));
    controls_.erase(control.pos_);
    stackingValid_ = false;
    if (backend_)
        backend_->controlRemoved(control);
}

void Form::registerTimer(Timer& timer) {
    timers_.push_back(&timer);
}

void Form::unregisterTimer(Timer& timer) {
    env_.scheduler.stop(timer);
    std::erase(timers_, &timer);
    std::erase(pending_, &timer);
}

void Form::timerChanged(Timer& timer) {
    if (!started_ || ended_)
        return;
    // Restart on any change that leaves it ticking: a new interval counts from now.
    env_.scheduler.stop(timer);
    if (timer.ticking())
        env_.scheduler.start(timer);
    else
        std::erase(pending_, &timer);
}

void Form::timerTick(Timer& timer) {
    if (ended_ || !timer.ticking())
        return;
    if (depth_ > 0) {
        if (std::find(pending_.begin(), pending_.end(), &timer) == pending_.end())
            pending_.push_back(&timer);
        return;
    }
    dispatch([&timer] {
        if (timer.OnTimer)
            timer.OnTimer();
    });
}

void Form::runPendingTicks() {
    while (!pending_.empty() && !ended_) {
        Timer* t = pending_.front();
        pending_.erase(pending_.begin());
        timerTick(*t);
    }
}

void Form::controlChanged(Control& control, Aspect aspect) {
    if (aspect == Aspect::Visibility || aspect == Aspect::Enabled) {
        if (focused_ && !(focused_->shown() && focused_->Enabled)) {
            // The focus moves on to the next control in tab order.
            Control* was = focused_;
            auto order = tabOrder();
            auto next = std::find_if(order.begin(), order.end(),
                                     [was](Control* c) { return c->TabIndex > was->TabIndex; });
            setFocus(next != order.end() ? *next : (order.empty() ? nullptr : order.front()));
        } else if (!focused_ && started_ && control.takesFocus() && control.shown()) {
            // Nothing had the focus (all was hidden): the control now shown takes it.
            setFocus(&control);
        }
    }
    if (backend_)
        backend_->controlChanged(control, aspect);
}

std::vector<Control*> Form::tabOrder() const {
    std::vector<Control*> order;
    for (Control* c : controls_)
        if (c->takesFocus() && c->shown() && c->Enabled)
            order.push_back(c);
    std::stable_sort(order.begin(), order.end(),
                     [](Control* a, Control* b) { return a->TabIndex < b->TabIndex; });
    return order;
}

void Form::setFocus(Control* control) {
    if (control && !(control->takesFocus() && control->shown() && control->Enabled))
        return;
    if (focused_ == control)
        return;
    focused_ = control;
    if (backend_)
        backend_->focusChanged(control);
}

namespace {

// Appends a container's controls back to front, each frame's own just above it.
void stack(const Container& container, std::vector<Control*>& out) {
    for (Layer layer : {Layer::Beneath, Layer::Drawn, Layer::Native})
        for (Control* c : container.children())
            if (c->layer() == layer) {
                out.push_back(c);
                if (const Container* inner = c->asContainer())
                    stack(*inner, out);
            }
}

} // namespace

const std::vector<Control*>& Form::stacking() const {
    if (!stackingValid_) {
        stacking_.clear();
        stack(*this, stacking_);
        stackingValid_ = true;
    }
    return stacking_;
}

Control* Form::hitTest(Single x, Single y) const {
    const auto& order = stacking();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Control& c = **it;
        if (c.takesPresses() && c.Enabled && c.shown() && c.bounds().contains(x, y))
            return &c;
    }
    return nullptr;
}

void Form::mousePress(Integer button, Integer shift, Single x, Single y) {
    if (ended_)
        return;
    const bool first = held_ == 0 || capture_ == Capture::None;
    held_ = static_cast<Integer>(held_ | button);
    if (first) {
        captured_ = hitTest(x, y);
        capture_ = captured_ ? Capture::Control : Capture::Form;
    }
    switch (capture_) {
    case Capture::Form:
        dispatch([&] {
            if (MouseDown)
                MouseDown(button, shift, x, y);
        });
        break;
    case Capture::Control:
        pressControl(*captured_, button, shift, x, y);
        break;
    default:
        break;
    }
}

void Form::mouseMove(Integer buttons, Integer shift, Single x, Single y) {
    if (ended_)
        return;
    if (capture_ == Capture::Control || capture_ == Capture::Lost)
        return; // the controls here handle no moves
    if (capture_ == Capture::None && hitTest(x, y))
        return;
    dispatch([&] {
        if (MouseMove)
            MouseMove(buttons, shift, x, y);
    });
}

void Form::mouseRelease(Integer button, Integer shift, Single x, Single y) {
    if (ended_)
        return;
    held_ = static_cast<Integer>(held_ & ~button);
    Capture target = capture_;
    Control* control = captured_;
    if (target == Capture::None) {
        // A release with no press seen: it goes where a press there would have gone.
        control = hitTest(x, y);
        target = control ? Capture::Control : Capture::Form;
    }
    if (held_ == 0) {
        capture_ = Capture::None;
        captured_ = nullptr;
    }
    if (target == Capture::Form) {
        dispatch([&] {
            if (MouseUp)
                MouseUp(button, shift, x, y);
        });
    } else if (target == Capture::Control) {
        releaseControl(*control, button, shift, x, y);
    }
}

void Form::pressOnControl(Control& control, Integer button, Integer shift) {
    if (ended_ || !control.shown() || !control.Enabled)
        return;
    const Rect r = control.bounds();
    if (held_ == 0 || capture_ == Capture::None) {
        capture_ = Capture::Control;
        captured_ = &control;
    }
    held_ = static_cast<Integer>(held_ | button);
    pressControl(control, button, shift, toSingle(r.left + r.width / 2),
                 toSingle(r.top + r.height / 2));
}

void Form::releaseOnControl(Control& control, Integer button, Integer shift) {
    const Rect r = control.bounds();
    mouseRelease(button, shift, toSingle(r.left + r.width / 2), toSingle(r.top + r.height / 2));
}

void Form::pressControl(Control& control, Integer button, Integer shift, Single x, Single y) {
    setFocus(&control);
    const Rect r = control.bounds();
    dispatch(
        [&] { control.raiseMouseDown(button, shift, toSingle(x - r.left), toSingle(y - r.top)); });
}

void Form::releaseControl(Control& control, Integer button, Integer shift, Single x, Single y) {
    const Rect r = control.bounds();
    // MouseUp's handler may unload the control: then there is nothing left to click.
    raising_.push_back(&control);
    dispatch(
        [&] { control.raiseMouseUp(button, shift, toSingle(x - r.left), toSingle(y - r.top)); });
    const bool gone = raising_.back() == nullptr;
    raising_.pop_back();
    // A click is a left press and release on the same control.
    if (!gone && button == kLeftButton && r.contains(x, y))
        clickControl(control);
}

bool Form::clickControl(Control& control) {
    if (ended_ || !control.shown() || !control.Enabled)
        return false;
    dispatch([&control] { control.raiseClick(); });
    return true;
}

bool Form::userSetText(TextBox& box, const std::string& text) {
    // No keyboard reaches a box that is not shown.
    if (ended_ || !box.shown() || !box.Enabled)
        return false;
    box.Text = text;
    return true;
}

bool Form::userSelect(OptionButton& option) {
    return clickControl(option);
}

// --- FormHost: what a backend may do, each done by the form -------------------------------

void FormHost::start() {
    form_->start();
}
void FormHost::setBackend(FormBackend* backend) {
    form_->backend_ = backend;
}
FormBackend* FormHost::backend() const {
    return form_->backend_;
}
void FormHost::resizeClient(Single scaleWidth, Single scaleHeight) {
    form_->resizeClient(scaleWidth, scaleHeight);
}
const std::vector<Control*>& FormHost::stacking() const {
    return form_->stacking();
}
Control* FormHost::hitTest(Single x, Single y) const {
    return form_->hitTest(x, y);
}
void FormHost::mousePress(Integer button, Integer shift, Single x, Single y) {
    form_->mousePress(button, shift, x, y);
}
void FormHost::mouseMove(Integer buttons, Integer shift, Single x, Single y) {
    form_->mouseMove(buttons, shift, x, y);
}
void FormHost::mouseRelease(Integer button, Integer shift, Single x, Single y) {
    form_->mouseRelease(button, shift, x, y);
}
bool FormHost::clickControl(Control& control) {
    return form_->clickControl(control);
}
bool FormHost::userSetText(TextBox& box, const std::string& text) {
    return form_->userSetText(box, text);
}
bool FormHost::userSelect(OptionButton& option) {
    return form_->userSelect(option);
}
void FormHost::setFocus(Control* control) {
    form_->setFocus(control);
}
void FormHost::timerTick(Timer& timer) {
    form_->timerTick(timer);
}
void FormHost::pressOnControl(Control& control, Integer button, Integer shift) {
    form_->pressOnControl(control, button, shift);
}
void FormHost::releaseOnControl(Control& control, Integer button, Integer shift) {
    form_->releaseOnControl(control, button, shift);
}

} // namespace rt
