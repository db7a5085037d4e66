#include "accessibility.h"

#include "form_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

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

// The actions of a drawn control hold what a press does by mouse: a click, the focus, and a
// press and release that differ (a clock that shows the date while held).
const QString kHoldAction = QStringLiteral("mouseDown");
const QString kLetGoAction = QStringLiteral("mouseUp");

QStringList actionsOf(const Control& c) {
    QStringList names;
    if (clickable(c))
        names << QAccessibleActionInterface::pressAction();
    if (c.takesFocus())
        names << QAccessibleActionInterface::setFocusAction();
    if (!c.pressAction().empty())
        names << kHoldAction;
    if (!c.releaseAction().empty())
        names << kLetGoAction;
    return names;
}

// What a screen reader's user is told a drawn control's showing state is: shown on the form
// and at least partly inside the window.
bool showingOn(const FormWindow& window, const Control& control) {
    return control.shown() && window.rect().intersects(window.pixelRect(control.bounds()));
}

class DrawnControlAccessible final : public QAccessibleInterface,
                                     public QAccessibleActionInterface {
public:
    DrawnControlAccessible(FormWindow& window, const Control& control)
        : window_(window), control_(control), role_(qtRole(control.role())) {}

    // The control is going (its own class already gone): the bridge's last event about it
    // reads only what was kept.
    void markGone() { gone_ = true; }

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
        if (gone_)
            return {};
        if (t == QAccessible::Name)
            return QString::fromStdString(control_.spokenName());
        if (t == QAccessible::Description)
            return QString::fromStdString(control_.accessibleDescription());
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (gone_)
            return {};
        const QRect r = window_.pixelRect(control_.bounds());
        // A line is drawn a pixel wide: a level one still stands somewhere.
        return QRect(window_.mapToGlobal(r.topLeft()), r.size().expandedTo(QSize(1, 1)));
    }

    QAccessible::Role role() const override {
        return gone_ ? role_ : (role_ = qtRole(control_.role()));
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (gone_) {
            s.invisible = true;
            return s;
        }
        s.invisible = !control_.shown();
        // Shown on the form but wholly beyond the window's edge (a car before it drives in):
        // nothing of it can be seen, so it is not showing.
        s.offscreen =
            !s.invisible && !window_.rect().intersects(window_.pixelRect(control_.bounds()));
        s.disabled = !control_.Enabled;
        s.focusable = control_.takesFocus();
        s.focused = window_.form().focused() == &control_;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface && !gone_ && !actionsOf(control_).isEmpty()
                   ? static_cast<QAccessibleActionInterface*>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return gone_ ? QStringList() : actionsOf(control_); }
    QString localizedActionName(const QString& name) const override {
        if (name == kHoldAction)
            return QString::fromStdString(control_.pressAction());
        if (name == kLetGoAction)
            return QString::fromStdString(control_.releaseAction());
        return QAccessibleActionInterface::localizedActionName(name);
    }
    QString localizedActionDescription(const QString& name) const override {
        return name == kHoldAction || name == kLetGoAction
                   ? localizedActionName(name)
                   : QAccessibleActionInterface::localizedActionDescription(name);
    }
    void doAction(const QString& name) override {
        if (gone_ || !actionsOf(control_).contains(name))
            return;
        auto& control = const_cast<Control&>(control_);
        if (name == pressAction()) {
            window_.host().clickControl(control);
        } else if (name == setFocusAction()) {
            window_.activateWindow();
            window_.host().setFocus(&control);
        } else if (name == kHoldAction) {
            window_.host().actionPress(control);
        } else if (name == kLetGoAction) {
            window_.host().actionRelease(control);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    FormWindow& window_;
    const Control& control_;
    mutable QAccessible::Role role_;
    bool gone_ = false;
};

// What was last told of each drawn control, so that each event says a change.
struct Told {
    QAccessible::Id id;
    bool showing;
    QString name;
    QRect rect;
};

std::unordered_map<const Control*, Told>& registry() {
    static std::unordered_map<const Control*, Told> told;
    return told;
}

QAccessibleInterface* interfaceOf(const Control* control) {
    auto it = registry().find(control);
    return it == registry().end() ? nullptr : QAccessible::accessibleInterface(it->second.id);
}

// Qt 6.4's AT-SPI bridge passes no LocationChanged on: a move is sent as AT-SPI's own
// object:bounds-changed, from the bridge's connection and the path it gives the object.
void sendBoundsChanged(QAccessibleInterface* iface, const QRect& r) {
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(iface)),
        QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("BoundsChanged"));
    QDBusArgument rect;
    rect.beginStructure();
    rect << r.x() << r.y() << r.width() << r.height();
    rect.endStructure();
    QDBusArgument root;
    root.beginStructure();
    root << bus.baseService() << QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"));
    root.endStructure();
    signal << QString() << 0 << 0 << QVariant::fromValue(QDBusVariant(QVariant::fromValue(rect)))
           << QVariant::fromValue(root);
    bus.send(signal);
}

// A window's announcements: a notification, shown once it has said something, that holds
// the text as a label (what a screen reader reads of a notification, as of a desktop's).
class AnnouncementAccessible final : public QAccessibleInterface {
public:
    // role Notification with the label as its one child, or the label (text_ == nullptr).
    AnnouncementAccessible(FormWindow& window, AnnouncementAccessible* notification)
        : window_(window), notification_(notification) {}
    ~AnnouncementAccessible() override {
        if (textId_)
            QAccessible::deleteAccessibleInterface(textId_);
    }
    QString said;

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_.windowHandle(); }
    QAccessibleInterface* parent() const override {
        return notification_ ? static_cast<QAccessibleInterface*>(notification_)
                             : QAccessible::queryAccessibleInterface(&window_);
    }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && !notification_ ? text() : nullptr;
    }
    int childCount() const override { return notification_ ? 0 : 1; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child == text() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? whole().said : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(window_.mapToGlobal(QPoint(0, 0)), QSize()); }
    QAccessible::Role role() const override {
        return notification_ ? QAccessible::StaticText : QAccessible::Notification;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = whole().said.isEmpty();
        return s;
    }

private:
    const AnnouncementAccessible& whole() const { return notification_ ? *notification_ : *this; }
    QAccessibleInterface* text() const {
        if (!textId_)
            textId_ = QAccessible::registerAccessibleInterface(
                new AnnouncementAccessible(window_, const_cast<AnnouncementAccessible*>(this)));
        return QAccessible::accessibleInterface(textId_);
    }

    FormWindow& window_;
    AnnouncementAccessible* notification_;
    mutable QAccessible::Id textId_ = 0;
};

std::unordered_map<const FormWindow*, QAccessible::Id>& announcements() {
    static std::unordered_map<const FormWindow*, QAccessible::Id> ids;
    return ids;
}

// The window: its native widgets as Qt lists them, then the drawn controls back to front.
class FormWindowAccessible final : public QAccessibleWidget {
public:
    explicit FormWindowAccessible(FormWindow* w) : QAccessibleWidget(w, QAccessible::Window) {}

    // The cast holds because the constructor accepts nothing but a FormWindow.
    FormWindow& formWindow() const { return *static_cast<FormWindow*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return QString::fromStdString(formWindow().form().Caption);
        if (t == QAccessible::Description)
            return QString::fromStdString(formWindow().form().layout().accessibleDescription);
        return {};
    }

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
        for (std::size_t i = 0; i < list.size(); ++i)
            if (interfaceOf(list[i]) == child)
                return natives + int(i);
        return QAccessibleWidget::indexOfChild(child);
    }
    // While a drawn control has the form's focus, the focus is on it, not on the window.
    QAccessibleInterface* focusChild() const override {
        const Control* c = formWindow().form().focused();
        if (c && !c->isNative() && formWindow().hasFocus())
            return accessibleFor(formWindow(), *c);
        return QAccessibleWidget::focusChild();
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const Control* c = formWindow().form().focused();
        if (c && !c->isNative())
            s.focused = false;
        return s;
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

// Qt tells the focus on the window as it takes Qt's focus; while a drawn control has the
// form's, it is told on that control instead. Every other event goes on as it came.
void forward(QAccessibleEvent* event);
void onUpdate(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus)
        if (auto* w = dynamic_cast<FormWindow*>(event->object()))
            if (const Control* c = w->form().focused(); c && !c->isNative()) {
                QAccessibleEvent onControl(accessibleFor(*w, *c), QAccessible::Focus);
                forward(&onControl);
                return;
            }
    forward(event);
}
void forward(QAccessibleEvent* event) {
    QAccessible::installUpdateHandler(nullptr); // to the platform's bridge, as Qt sends it
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(onUpdate);
}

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
        QAccessible::installUpdateHandler(onUpdate);
        installed = true;
    }
}

QAccessibleInterface* accessibleFor(FormWindow& window, const Control& control) {
    auto& told = registry();
    if (auto it = told.find(&control); it != told.end())
        return QAccessible::accessibleInterface(it->second.id);
    auto* iface = new DrawnControlAccessible(window, control);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(iface);
    told[&control] = {id, showingOn(window, control), iface->text(QAccessible::Name),
                      iface->rect()};
    return iface;
}

void notifyAccessibleAdded(FormWindow& window, const Control& control) {
    if (!QAccessible::isActive())
        return;
    // Made now, so that its first change is told against what it was.
    QAccessibleInterface* iface = accessibleFor(window, control);
    if (!window.isVisible())
        return;
    QAccessibleEvent event(iface, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&event);
}

void notifyAccessibleChange(FormWindow& window, const Control& control, Aspect aspect) {
    if (!QAccessible::isActive())
        return;
    const bool known = registry().count(&control) > 0;
    QAccessibleInterface* iface = accessibleFor(window, control);
    Told& told = registry().at(&control);
    if (!known) {
        // Made only now (assistive technology came after the control): what was told before
        // is unknown, so the change is told whatever it was.
        if (aspect == Aspect::Content)
            told.name.clear();
        if (aspect == Aspect::Visibility || aspect == Aspect::Geometry)
            told.showing = !told.showing;
        if (aspect == Aspect::Geometry)
            told.rect = QRect();
    }
    if (const QString name = iface->text(QAccessible::Name); name != told.name) {
        told.name = name;
        QAccessibleEvent event(iface, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    if (aspect == Aspect::Enabled) {
        QAccessible::State changed;
        changed.disabled = true;
        QAccessibleStateChangeEvent event(iface, changed);
        QAccessible::updateAccessibility(&event);
    }
    // Shown or hidden, moved into the window or out of it.
    if (const bool showing = showingOn(window, control); showing != told.showing) {
        told.showing = showing;
        QAccessibleEvent event(iface, showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&event);
    }
    if (const QRect r = iface->rect(); r != told.rect) {
        told.rect = r;
        QAccessibleEvent event(iface, QAccessible::LocationChanged);
        QAccessible::updateAccessibility(&event);
        sendBoundsChanged(iface, r);
    }
}

void notifyAccessibleFocus(FormWindow& window, const Control& control) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(accessibleFor(window, control), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void forgetAccessible(const Control& control) {
    auto& told = registry();
    if (auto it = told.find(&control); it != told.end()) {
        QAccessibleInterface* iface = QAccessible::accessibleInterface(it->second.id);
        static_cast<DrawnControlAccessible*>(iface)->markGone();
        if (QAccessible::isActive()) {
            QAccessibleEvent event(iface, QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&event);
        }
        QAccessible::deleteAccessibleInterface(it->second.id);
        told.erase(it);
    }
}

void announce(FormWindow& window, const std::string& text) {
    auto& ids = announcements();
    auto it = ids.find(&window);
    if (it == ids.end())
        it = ids.emplace(&window, QAccessible::registerAccessibleInterface(
                                      new AnnouncementAccessible(window, nullptr)))
                 .first;
    auto* iface =
        static_cast<AnnouncementAccessible*>(QAccessible::accessibleInterface(it->second));
    iface->said = QString::fromStdString(text);
    if (!QAccessible::isActive())
        return;
    // Its name first, then its showing: a screen reader speaks a notification as it shows.
    QAccessibleEvent renamed(iface, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(iface, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface* announcementFor(const FormWindow& window) {
    auto it = announcements().find(&window);
    return it == announcements().end() ? nullptr : QAccessible::accessibleInterface(it->second);
}

void forgetAnnouncement(const FormWindow& window) {
    if (auto it = announcements().find(&window); it != announcements().end()) {
        QAccessible::deleteAccessibleInterface(it->second);
        announcements().erase(it);
    }
}

} // namespace rt::qt
