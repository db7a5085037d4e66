#include "form_window.h"

#include "accessibility.h"

#include <QApplication>
#include <QBackingStore>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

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

// An option is chosen by a click anywhere in its box, as on the web page, not only on its
// indicator and text.
class OptionWidget final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

bool isMouse(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
}

QColor colour(Color c) {
    return QColor(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
}

QRect toQRect(const PixelBox& b) {
    return QRect(b.x, b.y, b.w, b.h);
}

PixelBox toBox(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QFont fontOf(const NativeRecord& record) {
    return qtFont(record.font, record.pixelSize);
}

template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

QFont toQFont(const Font& f) {
    return qtFont(f, layoutPixelSize(f));
}

FormWindow::FormWindow(Form& form, Natives natives)
    : form_(form), nativesWhenExposed_(natives == Natives::WhenExposed) {
    installAccessibility();
    setWindowTitle(QString::fromStdString(form.Caption));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // A click on the surface leaves Qt's focus where the form's is (a press on a picture box
    // moves both); Tab reaches the drawn controls that take focus through the form.
    setFocusPolicy(Qt::NoFocus);
    const FormLayout& l = form.layout();
    const int w = clampPixel(l.clientWidth / kTwipsPerPixel);
    const int h = clampPixel(l.clientHeight / kTwipsPerPixel);
    if (l.startUpPosition == 3)
        resize(w, h);
    else
        setGeometry(clampPixel(l.clientLeft / kTwipsPerPixel),
                    clampPixel(l.clientTop / kTwipsPerPixel), w, h);
    host().setBackend(this);
    for (Control* c : form.controls())
        controlAdded(*c);
    syncTabOrder();
    // A click or Tab that moves Qt's focus moves the form's with it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (Control* c = controlOf(now))
            host().setFocus(c);
    });
}

// The nearest control at or above a widget: an option, not the frame it stands in.
Control* FormWindow::controlOf(const QWidget* widget) const {
    for (; widget; widget = widget->parentWidget())
        for (const auto& [control, native] : natives_)
            if (native.widget == widget)
                return const_cast<Control*>(control);
    return nullptr;
}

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

FormWindow::~FormWindow() {
    // QWidget's destructor moves the focus away, after this object has become a QWidget.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    host().setBackend(nullptr);
    // The accessible interfaces of drawn controls speak of this window: they go with it.
    for (const Control* c : form_.controls())
        forgetAccessible(*c);
    forgetAnnouncement(*this);
}

const FormWindow::Native* FormWindow::nativeOf(const Control& control) const {
    auto it = natives_.find(&control);
    return it == natives_.end() ? nullptr : &it->second;
}

QWidget* FormWindow::widgetFor(const Control& control) const {
    const Native* native = nativeOf(control);
    return native ? native->widget : nullptr;
}

QRect FormWindow::pixelRect(const Rect& r) const {
    return toQRect(client().pixelBox(r));
}

QRect FormWindow::drawnRect(const Control& control) {
    return toQRect(painter_.extent(control, client()));
}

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

void FormWindow::controlAdded(Control& control) {
    if (control.isNative()) {
        if (nativesWhenExposed_)
            unmade_.push_back(&control);
        else
            createNative(control);
        return;
    }
    damage_.added(control);
    queueFlush();
    notifyAccessibleAdded(*this, control);
}

void FormWindow::controlRemoved(Control& control) {
    std::erase(unmade_, &control);
    if (auto it = natives_.find(&control); it != natives_.end()) {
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
        return;
    }
    damage_.removed(control, client());
    queueFlush();
    forgetAccessible(control);
    if (toldFocus_ == &control)
        toldFocus_ = nullptr;
}

void FormWindow::controlChanged(Control& control, Aspect aspect) {
    if (QWidget* w = widgetFor(control)) {
        syncNative(control, *w);
        return;
    }
    if (!damage_.changed(control, client()))
        return; // not announced yet: still being built
    queueFlush();
    notifyAccessibleChange(*this, control, aspect);
    // A label's caption names the text box laid out beside it.
    if (aspect == Aspect::Content)
        if (const std::string& box = namesControl(control); !box.empty())
            for (auto& [c, native] : natives_)
                if (c->name() == box)
                    syncNative(const_cast<Control&>(*c), *native.widget);
}

void FormWindow::formChanged(Aspect aspect) {
    if (aspect == Aspect::Content)
        setWindowTitle(QString::fromStdString(form_.Caption));
    update();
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

void FormWindow::announce(const std::string& text) {
    rt::qt::announce(*this, text);
}

void FormWindow::closeForm() {
    close();
    QCoreApplication::quit();
}

void FormWindow::queueFlush() {
    if (!flushQueued_) {
        flushQueued_ = true;
        // The window repaints once the running handler has returned.
        QTimer::singleShot(0, this, [this] { flushDamage(); });
    }
}

void FormWindow::flushDamage() {
    flushQueued_ = false;
    QRegion region;
    for (const PixelBox& b : damage_.flush(client(), focusFrame()))
        region += toQRect(b);
    update(region);
}

const QImage& FormWindow::imageFor(const Picture& picture) {
    auto it = images_.find(picture.data());
    if (it == images_.end()) {
        const PictureData& d = *picture.data();
        QImage image(d.width, d.height, QImage::Format_ARGB32);
        for (int y = 0; y < d.height; ++y)
            std::copy_n(d.argb.data() + std::size_t(y) * d.width, d.width,
                        reinterpret_cast<QRgb*>(image.scanLine(y)));
        // Kept in the format the raster engine draws without converting at each paint (a
        // few times faster for a form of thousands of images); the pixels look the same.
        const bool opaque = std::all_of(d.argb.begin(), d.argb.end(),
                                        [](std::uint32_t p) { return p >> 24 == 0xFF; });
        // The entry keeps its picture alive, so that no other picture takes its address.
        it = images_.insert(
            picture.data(),
            {picture, image.convertToFormat(opaque ? QImage::Format_RGB32
                                                   : QImage::Format_ARGB32_Premultiplied)});
    }
    return it->image;
}

void FormWindow::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // A paint into the backing store changes what the screen shows; a grab() renders elsewhere.
    if (backingStore() && p.paintEngine()->paintDevice() == backingStore()->paintDevice()) {
        Region painted;
        for (const QRect& r : event->region())
            painted.push_back(toBox(r));
        damage_.painted(painted, client());
    }
    // Pictures scale by whole pixels on HiDPI screens.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    list_.clear();
    painter_.paint(host(), client(), toBox(event->rect()), focusFrame(), list_);
    replay(p, list_);
}

// The core's primitives as Qt draws them.
void FormWindow::replay(QPainter& p, const DisplayList& list) {
    const auto draw = Overloaded{
        [&](const draw::Fill& f) { p.fillRect(toQRect(f.box), colour(f.colour)); },
        [&](const draw::GlyphRun& g) {
            p.save();
            p.setClipRect(toQRect(g.clip), Qt::IntersectClip);
            p.setPen(Qt::black);
            p.setFont(qtFont(g.font, g.pixelSize));
            p.drawText(QPointF(g.x, g.baseline), QString::fromStdString(g.text));
            p.restore();
        },
        [&](const draw::Image& i) {
            p.drawImage(toQRect(i.place), imageFor(i.picture), QRect(0, 0, i.place.w, i.place.h));
        },
        [&](const draw::PixelRuns& r) {
            const QColor c = colour(r.colour);
            for (const PixelRun& run : r.runs)
                p.fillRect(QRect(run.x, run.y, run.w, run.h), c);
        },
        [&](const draw::FocusFrame& f) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = toQRect(f.box);
            option.backgroundColor = colour(f.background);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
        },
    };
    for (const Primitive& primitive : list)
        std::visit(draw, primitive);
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

void FormWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    queueFlush();
    const double k = form_.unitsPerPixel();
    host().resizeClient(toSingle(width() * k), toSingle(height() * k));
}

void FormWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (nativesWhenExposed_ && windowHandle())
        windowHandle()->installEventFilter(this);
    focusChanged(form_.focused());
}

void FormWindow::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    QCoreApplication::quit();
}

} // namespace rt::qt
