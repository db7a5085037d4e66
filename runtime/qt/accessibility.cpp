/*
 * Presents a form to assistive tools, including the controls that are only painted and have no
 * widget of their own. A factory gives Qt an interface for the window, which lists the native
 * children first and then the drawn ones. Interfaces for drawn controls are made on first request
 * and registered with Qt, and their ids are kept by control address. They refer directly to the
 * window and control, so forgetAccessible has to run before a control goes away.
 */
#include "accessibility.h"

#include "form_window.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <unordered_map>

namespace rt::qt {
namespace {

QAccessible::Role qtRole(Role role) {
    switch (role) {
    case Role::Button:
        return QAccessible::Button;
    case Role::EditableText:
        return QAccessible::EditableText;
    case Role::StaticText:
        return QAccessible::StaticText;
    case Role::Graphic:
        return QAccessible::Graphic;
    case Role::Separator:
        return QAccessible::Separator;
    case Role::RadioButton:
        return QAccessible::RadioButton;
    case Role::Grouping:
        return QAccessible::Grouping;
    }
    // Reached only by a value outside the enumerators; with no default label, a compiler can warn
    // when a new Role isn't mapped.
    return QAccessible::NoRole;
}

// A drawn control that does something when pressed.
bool clickable(const Control& c) {
    // Both interface_cast and actionNames ask here, so an action interface is offered exactly when
    // there is an action to list.
    return c.role() == Role::Button;
}

// No QObject stands behind a drawn control, hence the null object() and the separate registry. The
// two references are not tracked: both targets must outlive this interface.
class DrawnControlAccessible final : public QAccessibleInterface,
                                     public QAccessibleActionInterface {
public:
    DrawnControlAccessible(FormWindow& window, const Control& control)
        : window_(window), control_(control) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_.windowHandle(); }
    QAccessibleInterface* parent() const override {
        // Asking Qt for the window's interface, instead of creating one, keeps parent and child in
        // the same tree.
        return QAccessible::queryAccessibleInterface(&window_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return {};
        return QString::fromStdString(control_.spokenName());
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        // The control's bounds become window pixels first and screen coordinates second, since Qt
        // expects screen positions here.
        const QRect r = window_.pixelRect(control_.bounds());
        // A line is drawn a pixel wide: a level one still stands somewhere.
        return QRect(window_.mapToGlobal(r.topLeft()), r.size().expandedTo(QSize(1, 1)));
    }

    QAccessible::Role role() const override { return qtRole(control_.role()); }

    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !control_.shown();
        // Shown on the form but wholly beyond the window's edge (a car before it drives in):
        // nothing of it can be seen, so it is not showing.
        s.offscreen =
            !s.invisible && !window_.rect().intersects(window_.pixelRect(control_.bounds()));
        s.disabled = !control_.Enabled;
        s.focusable = control_.takesFocus();
        // The form keeps the focus of drawn controls itself, so it is compared by address with the
        // control the form names.
        s.focused = window_.form().focused() == &control_;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters because the result is a void pointer: the action base is the second one
        // and lies at another address than this object. Null tells Qt that there are no actions.
        return type == QAccessible::ActionInterface && clickable(control_)
                   ? static_cast<QAccessibleActionInterface*>(this)
                   : nullptr;
    }

    QStringList actionNames() const override {
        return clickable(control_) ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        // The press goes through the host instead of calling the control directly, and other
        // action names do nothing. The constness is cast away because this class otherwise only
        // reads the control.
        if (name == pressAction())
            window_.host().clickControl(const_cast<Control&>(control_));
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    FormWindow& window_;
    const Control& control_;
};

// Holds ids, not pointers, because Qt owns an interface once it is registered. The map is built on
// first use.
std::unordered_map<const Control*, QAccessible::Id>& registry() {
    static std::unordered_map<const Control*, QAccessible::Id> ids;
    return ids;
}

// The window: its native widgets as Qt lists them, then the drawn controls back to front.
class FormWindowAccessible final : public QAccessibleWidget {
public:
    explicit FormWindowAccessible(FormWindow* w) : QAccessibleWidget(w, QAccessible::Window) {}

    // The cast holds because the constructor accepts nothing but a FormWindow.
    FormWindow& formWindow() const { return *static_cast<FormWindow*>(widget()); }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QString::fromStdString(formWindow().form().Caption)
                                      : QString();
    }

    // The count, child() and indexOfChild() must agree on one order. With 2 native and 3 drawn
    // children the count is 5, and index 3 is the second drawn control.
    int childCount() const override {
        return QAccessibleWidget::childCount() + int(drawn().size());
    }
    QAccessibleInterface* child(int index) const override {
        const int natives = QAccessibleWidget::childCount();
        if (index < natives)
            return QAccessibleWidget::child(index);
        const auto list = drawn();
        if (index - natives >= int(list.size()))
            return nullptr;
        return accessibleFor(formWindow(), *list[std::size_t(index - natives)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int natives = QAccessibleWidget::childCount();
        const auto list = drawn();
        // Looks only at controls already registered: one that never had an interface can't be the
        // child sought, and a search shouldn't create any.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (registry().count(list[i]) &&
                QAccessible::accessibleInterface(registry().at(list[i])) == child)
                return natives + int(i);
        // Not a drawn control, so the base class looks among the native widgets.
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    // Built anew on each call, so it follows changes in the stacking. Native controls are left out
    // because the base class already lists them.
    std::vector<const Control*> drawn() const {
        std::vector<const Control*> list;
        for (const Control* c : formWindow().host().stacking())
            if (!c->isNative())
                list.push_back(c);
        return list;
    }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* w = dynamic_cast<FormWindow*>(object))
        return new FormWindowAccessible(w);
    // Null lets Qt go on to its other factories for objects of other types.
    return nullptr;
}

} // namespace

void installAccessibility() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(factory);
        installed = true;
    }
}

QAccessibleInterface* accessibleFor(FormWindow& window, const Control& control) {
    auto& ids = registry();
    // A repeated request must return the same interface, as indexOfChild() compares pointers.
    if (auto it = ids.find(&control); it != ids.end())
        return QAccessible::accessibleInterface(it->second);
    auto* iface = new DrawnControlAccessible(window, control);
    // Registration hands the new object to Qt, which deletes it when forgetAccessible asks.
    ids[&control] = QAccessible::registerAccessibleInterface(iface);
    return iface;
}

void notifyAccessibleChange(FormWindow& window, const Control& control, bool nameOrText) {
    // With no assistive tool active, or no interface yet requested for this control, nobody can be
    // holding outdated data, so none is created just to report a change.
    if (!QAccessible::isActive() || !registry().count(&control))
        return;
    QAccessibleInterface* iface = accessibleFor(window, control);
    QAccessibleEvent event(iface,
                           nameOrText ? QAccessible::NameChanged : QAccessible::LocationChanged);
    QAccessible::updateAccessibility(&event);
}

// Does nothing for a control that was never registered. A stale entry would be dangerous: a new
// control at the same address would receive the interface of the old one.
void forgetAccessible(const Control& control) {
    auto& ids = registry();
    if (auto it = ids.find(&control); it != ids.end()) {
        // Deleted before the entry is erased, because the id is read from that entry.
        QAccessible::deleteAccessibleInterface(it->second);
        ids.erase(it);
    }
}

} // namespace rt::qt
