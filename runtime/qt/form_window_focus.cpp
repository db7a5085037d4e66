// The focus: Tab through the form's order, drawn controls included; Qt's follows the form's.
#include "form_window.h"

#include "accessibility.h"

#include <QApplication>
#include <QScopedValueRollback>

#include <algorithm>
#include <vector>

namespace rt::qt {

// Tab and Backtab follow the form's tab order, drawn controls that take focus (picture
// boxes) included: the window holds Qt's focus while one of those has the form's.
bool FormWindow::focusNextPrevChild(bool next) {
    const std::vector<Control*> order = form_.tabOrder();
    if (order.empty())
        return false;
    Control* current = controlOf(QApplication::focusWidget());
    if (!current)
        current = form_.focused();
    const auto at = std::find(order.begin(), order.end(), current);
    const std::size_t n = order.size();
    const std::size_t i = at == order.end() ? (next ? n - 1 : 0) : std::size_t(at - order.begin());
    Control* target = order[(i + (next ? 1 : n - 1)) % n];
    moveFocusByKey(*target, next);
    return true;
}

// The keyboard moved the focus: Qt is told so, and shows where it went (a focus frame on a
// button, an option, a picture box), as it does for a plain form.
void FormWindow::moveFocusByKey(Control& target, bool forward) {
    const QScopedValueRollback<Qt::FocusReason> by(focusReason_, forward ? Qt::TabFocusReason
                                                                         : Qt::BacktabFocusReason);
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    host().setFocus(&target);
    focusChanged(&target);
}

void FormWindow::focusChanged(Control* control) {
    if (!control)
        return;
    if (QWidget* w = widgetFor(*control)) {
        toldFocus_ = nullptr;
        w->setFocus(focusReason_);
    } else {
        // Qt tells the focus the window takes as the control's (accessibility.cpp); from
        // one drawn control to another Qt's stays on the window and tells nothing.
        const bool had = hasFocus();
        setFocus(focusReason_);
        if (had && toldFocus_ != control)
            notifyAccessibleFocus(*this, *control);
        toldFocus_ = control;
    }
    queueFlush(); // the focus frame of a drawn control moves
}

// The focus frame of the focused drawn control while the window has the focus.
std::optional<PixelBox> FormWindow::focusFrame() const {
    return hasFocus() ? focusFrameBox(form_, client()) : std::nullopt;
}

void FormWindow::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    queueFlush();
}

void FormWindow::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    toldFocus_ = nullptr;
    queueFlush();
}

} // namespace rt::qt
