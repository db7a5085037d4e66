// The window of a form: its making, and what the form tells it of its controls.
#include "form_window.h"

#include "accessibility.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QWindow>

#include <utility>

namespace rt::qt {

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
    if (removeNative(control))
        return;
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

void FormWindow::announce(const std::string& text) {
    rt::qt::announce(*this, text);
}

void FormWindow::closeForm() {
    close();
    QCoreApplication::quit();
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
