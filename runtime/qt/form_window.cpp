#include "form_window.h"

#include "accessibility.h"
#include "forms/line_pixels.h"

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
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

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
        for (const auto& [control, w] : natives_)
            if (w == widget)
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

QWidget* FormWindow::widgetFor(const Control& control) const {
    auto it = natives_.find(&control);
    return it == natives_.end() ? nullptr : it->second;
}

QRect FormWindow::pixelRect(const Rect& r) const {
    const double k = form_.unitsPerPixel();
    const int x = clampPixel(r.left / k), y = clampPixel(r.top / k);
    const int w = std::max(0, clampPixel(r.width / k)), h = std::max(0, clampPixel(r.height / k));
    return QRect(x, y, w, h);
}

// Paints drawn controls with a painter; with none, it only gathers the pixels they cover.
class FormWindow::QtCanvas final : public Canvas {
public:
    QtCanvas(FormWindow& window, QPainter* painter) : window_(window), p_(painter) {}
    QRect covered;

    void text(const Rect& box, const std::string& s, const Font& font, int alignment) override {
        const QRect r = window_.pixelRect(box);
        covered |= r;
        if (!p_)
            return;
        // Marks stacked above a letter reach past the text's lines: the text paints only
        // inside its box, where its damage is.
        const TextLayout& layout = window_.layouts_.get(s, font, r.width(), r.height(), alignment);
        p_->save();
        p_->setClipRect(r, Qt::IntersectClip);
        p_->setPen(Qt::black);
        p_->setFont(qtFont(font, layout.pixelSize));
        for (const TextLine& line : layout.lines)
            p_->drawText(QPointF(r.x() + line.x, r.y() + line.baseline),
                         QString::fromStdString(line.text));
        p_->restore();
    }
    void border(const Rect& box) override {
        const QRect r = window_.pixelRect(box);
        covered |= r;
        if (!p_)
            return;
        p_->setPen(Qt::black);
        p_->drawRect(r.adjusted(0, 0, -1, -1));
    }
    void picture(const Rect& box, const Picture& pic) override {
        // A picture larger than its control shows only what lies inside the control.
        const QRect r = window_.pixelRect(box);
        const QSize shown = QSize(pic.width(), pic.height()).boundedTo(r.size());
        covered |= QRect(r.topLeft(), shown);
        if (p_)
            p_->drawImage(QRect(r.topLeft(), shown), window_.imageFor(pic),
                          QRect(QPoint(0, 0), shown));
    }
    void line(double x1, double y1, double x2, double y2, Color c) override {
        // The core's pixels between its ends (clamped to what a screen shows): exactly
        // those are painted and damaged.
        const double k = window_.form_.unitsPerPixel();
        const auto runs = linePixels(clampPixel(x1 / k), clampPixel(y1 / k), clampPixel(x2 / k),
                                     clampPixel(y2 / k), window_.width(), window_.height());
        for (const PixelRun& run : runs) {
            const QRect r(run.x, run.y, run.w, run.h);
            covered |= r;
            if (p_)
                p_->fillRect(r, colour(c));
        }
    }

private:
    FormWindow& window_;
    QPainter* p_;
};

QRect FormWindow::drawnRect(const Control& control) {
    QtCanvas extent(*this, nullptr);
    control.paint(extent);
    return extent.covered;
}

QWidget* FormWindow::createNative(Control& control) {
    QWidget* parentWidget = this;
    if (&control.parent() != &form_)
        if (auto* frame = dynamic_cast<Frame*>(&control.parent()))
            if (QWidget* w = widgetFor(*frame))
                parentWidget = w;
    QWidget* widget = nullptr;
    switch (control.kind()) {
    case Kind::CommandButton: {
        auto* button = new QPushButton(parentWidget);
        connect(button, &QPushButton::clicked, this,
                [this, &control] { host().clickControl(control); });
        widget = button;
        break;
    }
    case Kind::TextBox: {
        auto* edit = new QLineEdit(parentWidget);
        // Every change of the widget's text the form did not make itself: typing, an input
        // method, assistive technology, a paste.
        connect(edit, &QLineEdit::textChanged, this, [this, &control, edit](const QString& t) {
            if (syncing_)
                return;
            const QByteArray utf8 = t.toUtf8();
            if (!host().userSetText(static_cast<TextBox&>(control),
                                    std::string(utf8.constData(), utf8.size())) &&
                widgetFor(control) == edit)
                syncNative(control, *edit); // refused: the widget shows the form's text again
        });
        widget = edit;
        break;
    }
    case Kind::OptionButton: {
        auto* option = new OptionWidget(parentWidget);
        // Qt keeps one option checked per container and moves among them with the arrow
        // keys; an option checked by any means (a click, a key, assistive technology) is
        // chosen on the form as a click chooses it.
        groupFor(control.parent()).addButton(option);
        connect(option, &QRadioButton::toggled, this, [this, &control](bool checked) {
            if (syncing_ || !checked)
                return;
            host().userSelect(static_cast<OptionButton&>(control));
            // Refused, or the handler changed them: the widgets show the form's values.
            syncOptions(control.parent());
        });
        widget = option;
        break;
    }
    case Kind::Frame:
        widget = new QGroupBox(parentWidget);
        break;
    default:
        return nullptr;
    }
    widget->setObjectName(QString::fromStdString(control.name()));
    // The widget's mouse events reach the form through the filter, each once: none that it
    // ignores (a release off a button) passes on to a frame or the surface as the form's.
    widget->setAttribute(Qt::WA_NoMousePropagation);
    widget->installEventFilter(this);
    natives_[&control] = widget;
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
    Rect r = control.bounds();
    r.left -= control.parent().originX();
    r.top -= control.parent().originY();
    // A widget is a real window-system object: keep it to a few screens about the form.
    constexpr int kNativeLimit = 1 << 15;
    widget.setGeometry(pixelRect(r).intersected(
        QRect(-kNativeLimit, -kNativeLimit, 2 * kNativeLimit, 2 * kNativeLimit)));
    widget.setEnabled(control.Enabled);
    switch (control.kind()) {
    case Kind::CommandButton: {
        auto& c = static_cast<CommandButton&>(control);
        auto& w = static_cast<QPushButton&>(widget);
        w.setText(QString::fromStdString(c.Caption));
        w.setFont(toQFont(c.Font));
        break;
    }
    case Kind::TextBox: {
        auto& c = static_cast<TextBox&>(control);
        auto& w = static_cast<QLineEdit&>(widget);
        if (w.text() != QString::fromStdString(c.Text))
            w.setText(QString::fromStdString(c.Text));
        w.setFont(toQFont(c.Font));
        break;
    }
    case Kind::OptionButton: {
        auto& c = static_cast<OptionButton&>(control);
        auto& w = static_cast<QRadioButton&>(widget);
        w.setText(QString::fromStdString(c.Caption));
        w.setFont(toQFont(c.Font));
        if (w.isChecked() != c.Value.get()) {
            // An exclusive group keeps its checked button checked; the form may clear all.
            QButtonGroup* group = w.group();
            if (group && !c.Value)
                group->setExclusive(false);
            w.setChecked(c.Value);
            if (group)
                group->setExclusive(true);
        }
        break;
    }
    case Kind::Frame: {
        auto& c = static_cast<Frame&>(control);
        auto& w = static_cast<QGroupBox&>(widget);
        w.setTitle(QString::fromStdString(c.Caption));
        w.setFont(toQFont(c.Font));
        break;
    }
    default:
        break;
    }
    // Where the layout names it for assistive technology; otherwise Qt names it by its text.
    if (const std::string name = control.accessibleName();
        !name.empty() || control.kind() == Kind::TextBox)
        widget.setAccessibleName(QString::fromStdString(name));
    if (!control.accessibleDescription().empty())
        widget.setAccessibleDescription(QString::fromStdString(control.accessibleDescription()));
    widget.setVisible(control.Visible);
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
        if (QWidget* w = c->kind() == Kind::OptionButton ? widgetFor(*c) : nullptr)
            syncNative(*c, *w);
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
    if (!control || widgetFor(*control) != watched)
        return false;
    if (control->kind() == Kind::OptionButton &&
        (key == Qt::Key_Down || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Left))
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
    if (control->kind() != Kind::CommandButton || (key != Qt::Key_Return && key != Qt::Key_Enter))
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
    painted_[&control] = QRect(); // nothing on the screen until it is painted
    markChanged(control);
    notifyAccessibleAdded(*this, control);
}

void FormWindow::controlRemoved(Control& control) {
    std::erase(unmade_, &control);
    if (auto it = natives_.find(&control); it != natives_.end()) {
        QWidget* widget = it->second;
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
    if (auto it = painted_.find(&control); it != painted_.end()) {
        damage(it->second);
        painted_.erase(it);
    }
    stale_.erase(&control);
    changed_.erase(&control);
    forgetAccessible(control);
    if (toldFocus_ == &control)
        toldFocus_ = nullptr;
}

void FormWindow::controlChanged(Control& control, Aspect aspect) {
    if (QWidget* w = widgetFor(control)) {
        syncNative(control, *w);
        return;
    }
    auto it = painted_.find(&control);
    if (it == painted_.end())
        return; // not announced yet: still being built
    damage(it->second);
    markChanged(control);
    notifyAccessibleChange(*this, control, aspect);
    // A label's caption names the text box laid out beside it.
    if (control.kind() == Kind::Label && aspect == Aspect::Content)
        if (const std::string& box = static_cast<Label&>(control).labelFor(); !box.empty())
            for (auto& [c, w] : natives_)
                if (c->name() == box)
                    syncNative(const_cast<Control&>(*c), *w);
}

void FormWindow::markChanged(const Control& control) {
    stale_.insert(&control);
    changed_.insert(&control);
    queueFlush();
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

void FormWindow::damage(const QRect& rect) {
    const QRect r = rect.intersected(this->rect());
    if (r.isEmpty())
        return;
    damage_ += r;
    queueFlush();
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
    for (const Control* c : changed_)
        if (c->shown())
            damage_ += drawnRect(*c).intersected(rect());
    changed_.clear();
    if (const QRect frame = focusFrame(); frame != frameShown_) {
        damage_ += frameShown_;
        damage_ += frame;
        frameShown_ = frame;
    }
    update(damage_);
    damage_ = QRegion();
}

// After a paint of `region`: a stale control's old pixels inside it are gone, and it is drawn
// where it is now if that meets the region (taken by its bounding box: a larger painted
// place only repaints more).
void FormWindow::notePainted(const QRegion& region) {
    const QRect bounds = region.boundingRect();
    for (auto it = stale_.begin(); it != stale_.end();) {
        const Control& c = **it;
        QRect& on = painted_[&c];
        const QRect now = c.shown() ? drawnRect(c).intersected(rect()) : QRect();
        const bool drawn = now.intersects(bounds);
        const bool covered =
            on.isEmpty() || (on.intersects(bounds) && QRegion(on).subtracted(region).isEmpty());
        if (covered)
            on = drawn ? now : QRect();
        else if (drawn)
            on |= now;
        it = on == now ? stale_.erase(it) : std::next(it);
    }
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
    if (backingStore() && p.paintEngine()->paintDevice() == backingStore()->paintDevice())
        notePainted(event->region());
    p.fillRect(event->rect(), colour(form_.BackColor));
    // Pictures scale by whole pixels on HiDPI screens.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect clip = event->rect();
    QtCanvas canvas(*this, &p);
    for (const Control* c : host().stacking())
        if (!c->isNative() && c->shown() && drawnRect(*c).intersects(clip))
            c->paint(canvas);
    if (const QRect frame = focusFrame(); frame.intersects(clip)) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = frame;
        option.backgroundColor = colour(form_.BackColor);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

// The focus frame of the focused drawn control while the window has the focus.
QRect FormWindow::focusFrame() const {
    const Control* c = form_.focused();
    if (!c || c->isNative() || !c->shown() || !hasFocus())
        return {};
    const QRect r = pixelRect(c->bounds());
    const FocusFrame f = focusFrameFor(r.x(), r.y(), r.width(), r.height(), width(), height());
    return QRect(f.x, f.y, f.w, f.h);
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
