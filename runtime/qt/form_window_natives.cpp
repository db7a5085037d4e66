// The native controls as Qt widgets, made and kept up to date from the core's records.
#include "form_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace rt::qt {
namespace {

// An option is chosen by a click anywhere in its box, as on the web page, not only on its
// indicator and text.
class OptionWidget final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

QFont fontOf(const NativeRecord& record) {
    return qtFont(record.font, record.pixelSize);
}

} // namespace

QWidget* FormWindow::createNative(Control& control) {
    const NativeRecord record = *nativeRecord(control, client());
    QWidget* parentWidget = this;
    if (QWidget* frame = record.group ? widgetFor(*record.group) : nullptr)
        parentWidget = frame;
    QWidget* widget = nullptr;
    switch (record.role) {
    case NativeRole::Button: {
        auto* button = new QPushButton(parentWidget);
        connect(button, &QPushButton::clicked, this,
                [this, &control] { host().clickControl(control); });
        widget = button;
        break;
    }
    case NativeRole::TextBox: {
        auto* edit = new QLineEdit(parentWidget);
        // Every change of the widget's text the form did not make itself: typing, an input
        // method, assistive technology, a paste.
        connect(edit, &QLineEdit::textChanged, this, [this, &control, edit](const QString& t) {
            if (syncing_)
                return;
            const QByteArray utf8 = t.toUtf8();
            if (!userTyped(host(), control, std::string(utf8.constData(), utf8.size())) &&
                widgetFor(control) == edit)
                syncNative(control, *edit); // refused: the widget shows the form's text again
        });
        widget = edit;
        break;
    }
    case NativeRole::Option: {
        auto* option = new OptionWidget(parentWidget);
        // Qt keeps one option checked per container and moves among them with the arrow
        // keys; an option checked by any means (a click, a key, assistive technology) is
        // chosen on the form as a click chooses it.
        groupFor(control.parent()).addButton(option);
        connect(option, &QRadioButton::toggled, this, [this, &control](bool checked) {
            if (syncing_ || !checked)
                return;
            userChose(host(), control);
            // Refused, or the handler changed them: the widgets show the form's values.
            syncOptions(control.parent());
        });
        widget = option;
        break;
    }
    case NativeRole::Group:
        widget = new QGroupBox(parentWidget);
        break;
    }
    widget->setObjectName(QString::fromStdString(record.name));
    // The widget's mouse events reach the form through the filter, each once: none that it
    // ignores (a release off a button) passes on to a frame or the surface as the form's.
    widget->setAttribute(Qt::WA_NoMousePropagation);
    widget->installEventFilter(this);
    natives_[&control] = {widget, record.role};
    syncNative(control, *widget);
    return widget;
}

// As the window is first exposed, before it paints: the widgets in the form's order (frames
// before what they hold), with their tab order and the focus.
void FormWindow::makeNatives() {
    nativesWhenExposed_ = false;
    for (Control* c : std::exchange(unmade_, {}))
        createNative(*c);
    syncTabOrder();
    focusChanged(form_.focused());
}

void FormWindow::syncNative(Control& control, QWidget& widget) {
    const bool wasSyncing = std::exchange(syncing_, true); // the form's own writes
    const NativeRecord record = *nativeRecord(control, client());
    widget.setGeometry(toQRect(record.inGroup));
    widget.setEnabled(record.enabled);
    const QString text = QString::fromStdString(record.text);
    switch (record.role) {
    case NativeRole::Button:
        static_cast<QPushButton&>(widget).setText(text);
        break;
    case NativeRole::TextBox:
        if (auto& w = static_cast<QLineEdit&>(widget); w.text() != text)
            w.setText(text);
        break;
    case NativeRole::Option: {
        auto& w = static_cast<QRadioButton&>(widget);
        w.setText(text);
        if (w.isChecked() != record.value) {
            // An exclusive group keeps its checked button checked; the form may clear all.
            QButtonGroup* group = w.group();
            if (group && !record.value)
                group->setExclusive(false);
            w.setChecked(record.value);
            if (group)
                group->setExclusive(true);
        }
        break;
    }
    case NativeRole::Group:
        static_cast<QGroupBox&>(widget).setTitle(text);
        break;
    }
    widget.setFont(fontOf(record));
    // Where the layout names it for assistive technology; otherwise Qt names it by its text.
    if (record.accessibleName)
        widget.setAccessibleName(QString::fromStdString(*record.accessibleName));
    if (!record.accessibleDescription.empty())
        widget.setAccessibleDescription(QString::fromStdString(record.accessibleDescription));
    widget.setVisible(record.visible);
    syncing_ = wasSyncing;
}

// A native control goes: false for a drawn one.
bool FormWindow::removeNative(Control& control) {
    auto it = natives_.find(&control);
    if (it == natives_.end())
        return false;
    QWidget* widget = it->second.widget;
    natives_.erase(it);
    // Its signals speak of the control that goes now; the widget itself goes later, as
    // an element unloaded by its own Click is still inside the widget's signal.
    widget->disconnect(this);
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->group())
        button->group()->removeButton(button);
    if (auto g = groups_.find(dynamic_cast<Container*>(&control)); g != groups_.end()) {
        g->second->deleteLater();
        groups_.erase(g);
    }
    widget->hide();
    widget->deleteLater();
    return true;
}

QButtonGroup& FormWindow::groupFor(const Container& container) {
    QButtonGroup*& group = groups_[&container];
    if (!group)
        group = new QButtonGroup(this);
    return *group;
}

void FormWindow::syncOptions(const Container& container) {
    for (Control* c : container.children())
        if (const Native* n = nativeOf(*c); n && n->role == NativeRole::Option)
            syncNative(*c, *n->widget);
}

void FormWindow::syncTabOrder() {
    QWidget* previous = nullptr;
    for (Control* c : form_.tabOrder()) {
        QWidget* w = widgetFor(*c);
        if (!w)
            continue;
        w->setFocusPolicy(Qt::StrongFocus);
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace rt::qt
