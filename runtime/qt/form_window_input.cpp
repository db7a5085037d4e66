// The mouse and the keys, from the surface and from the native widgets, passed to the form.
#include "form_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace rt::qt {
namespace {

Integer buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return kLeftButton;
    case Qt::RightButton:
        return kRightButton;
    case Qt::MiddleButton:
        return kMiddleButton;
    default:
        return 0;
    }
}

Integer buttonsOf(Qt::MouseButtons b) {
    Integer sum = 0;
    if (b & Qt::LeftButton)
        sum |= kLeftButton;
    if (b & Qt::RightButton)
        sum |= kRightButton;
    if (b & Qt::MiddleButton)
        sum |= kMiddleButton;
    return sum;
}

Integer shiftOf(Qt::KeyboardModifiers m) {
    Integer s = 0;
    if (m & Qt::ShiftModifier)
        s |= kShiftMask;
    if (m & Qt::ControlModifier)
        s |= kCtrlMask;
    if (m & Qt::AltModifier)
        s |= kAltMask;
    return s;
}

bool isMouse(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
}

} // namespace

// Enter presses the focused button as Space does, as people expect of a desktop form. The
// arrow keys among options are Qt's own; they move the focus as a key does, with its frame.
bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        watched->removeEventFilter(this);
        makeNatives();
        return false;
    }
    if (isMouse(event->type()) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (Control* control = controlOf(widget); control && widgetFor(*control) == widget)
            reportMouse(static_cast<QMouseEvent&>(*event), widget, control);
        return false; // the widget handles it too: its own click, caret, selection
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    Control* control = controlOf(static_cast<QWidget*>(watched));
    const Native* native = control ? nativeOf(*control) : nullptr;
    if (!native || native->widget != watched)
        return false;
    if (native->role == NativeRole::Option &&
        (key == Qt::Key_Down || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Left))
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
    if (native->role != NativeRole::Button || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return false;
    host().clickControl(*control);
    return true;
}

void FormWindow::mousePressEvent(QMouseEvent* e) {
    reportMouse(*e, this, nullptr);
}

void FormWindow::mouseMoveEvent(QMouseEvent* e) {
    reportMouse(*e, this, nullptr);
}

void FormWindow::mouseReleaseEvent(QMouseEvent* e) {
    reportMouse(*e, this, nullptr);
}

// A mouse event on the surface or on a native control's widget, to the form, which decides
// where it goes. Buttons other than left, right and middle (back, forward) are none of the
// form's.
void FormWindow::reportMouse(QMouseEvent& e, QWidget* on, Control* native) {
    const double k = form_.unitsPerPixel();
    const QPointF p = on == this ? e.position() : on->mapTo(this, e.position());
    const Single x = toSingle(p.x() * k), y = toSingle(p.y() * k);
    const Integer shift = shiftOf(e.modifiers()), buttons = buttonsOf(e.buttons());
    if (e.type() == QEvent::MouseMove) {
        host().mouseMove(buttons, shift, x, y);
        return;
    }
    const Integer button = buttonOf(e.button());
    if (button == 0)
        return;
    if (e.type() == QEvent::MouseButtonRelease)
        host().mouseRelease(button, shift, x, y);
    else if (native)
        host().nativePress(*native, button, buttons, shift, x, y);
    else
        host().mousePress(button, buttons, shift, x, y);
}

} // namespace rt::qt
