// The conformance kit's rows (testing/conformance.h) on the Qt backend: the form in a
// FormWindow on the offscreen screen, input as Qt's mouse events, pixels from the window's
// render, repaints from its paint events, names and roles from its accessible interfaces.
#include "testing/conformance_test.h"
#include "qt/form_window.h"
#include "testing/qt_app.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace rt::qt {
namespace {

using namespace rt::testing::kit;

// Drives a FormWindow for each conformance row and answers the kit's questions about it. Input
// goes in as QMouseEvents through send(), and each step ends in settle(), which lets Qt catch up
// and drops the cached render, so that pixel() never reads a stale picture. Paint regions gather
// in the event filter until forgetDamage() empties them. show() has to come first, as it makes the
// window the other calls rely on.
class QtProbe final : public Probe, public QObject {
public:
    std::string backend() const override { return "qt"; }
    void show(KitForm& form) override {
        window_ = std::make_unique<FormWindow>(form);
        // Installed before the window is shown, so its first paint is recorded too.
        window_->installEventFilter(this);
        window_->show();
        QApplication::setActiveWindow(window_.get());
        // Kept rather than checked here: only focusFrame() depends on an active window, and it
        // reports the failure there.
        active_ = QTest::qWaitForWindowActive(window_.get());
        window_->setFocus();
        settle();
    }
    // Until the next show(), calls that use the window would dereference null.
    void finish() override { window_.reset(); }
    void settle() override {
        // Handling the first batch of events can post more, which the second call picks up.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        image_.reset();
    }
    void press(int x, int y) override {
        send(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
    }
    void drag(int x, int y) override {
        send(QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton);
    }
    void release(int x, int y) override {
        send(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
    }
    std::optional<Color> pixel(int x, int y) override {
        if (!image_)
            image_ = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The mask strips the alpha byte that Qt sets in this format: white is read as 0xFFFFFFFF
        // and becomes 0xFFFFFF.
        return Color(image_->pixel(x, y) & 0xFFFFFF);
    }
    void forgetDamage() override { painted_ = QRegion(); }
    bool repainted(int x, int y) override { return painted_.contains(QPoint(x, y)); }
    std::optional<FocusFrame> focusFrame() override {
        // What the focus adds to the window: the render with the focus against one without.
        // As after a Tab: the style draws a focus frame only once the keyboard moved it.
        window_->setAttribute(Qt::WA_KeyboardFocusChange);
        // Must be taken while the window still has the focus; the second render follows only after
        // the focus is cleared and the events are handled.
        const QImage with = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        window_->clearFocus();
        settle();
        const QImage without = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Gives the focus back, so that the row continues in the state it had before the question.
        window_->setFocus();
        settle();
        // Grows to the bounding box of the differing pixels. If only (10, 5) and (14, 8) differ,
        // it ends at x 10, y 5, 5 wide and 4 high.
        QRect changed;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        // An inactive window can lack a focus frame for that reason alone; this tells such a
        // failure from a missing frame.
        EXPECT_TRUE(active_) << "the window never became active";
        if (changed.isEmpty())
            return std::nullopt;
        return FocusFrame{changed.x(), changed.y(), changed.width(), changed.height()};
    }
    // The control must be a Label, since the cast below is unchecked.
    std::optional<DrawnText> drawnText(const Control& control) override {
        // The layout the window draws with: its text metrics, in the label's box.
        const auto& label = static_cast<const Label&>(control);
        const QRect r = window_->pixelRect(label.bounds());
        const TextLayout l = layOutText(metrics_, label.Caption.get(), label.Font, r.width(),
                                        r.height(), label.Alignment);
        DrawnText out{l.pixelSize, {}};
        for (const TextLine& line : l.lines)
            out.lines.push_back(line.text);
        return out;
    }
    // Goes over the window's direct accessible children in their index order. A null child is
    // skipped, and without a root interface the list is empty.
    std::vector<std::pair<std::string, std::string>> spoken() override {
        std::vector<std::pair<std::string, std::string>> out;
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window_.get());
        for (int i = 0; root && i < root->childCount(); ++i)
            if (QAccessibleInterface* c = root->child(i))
                out.emplace_back(role(c->role()), c->text(QAccessible::Name).toStdString());
        return out;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Paint events of child widgets don't count: the filter sits on the window alone.
        if (watched == window_.get() && event->type() == QEvent::Paint)
            painted_ += static_cast<QPaintEvent*>(event)->region();
        // False lets the event go on to the window, which still has to paint.
        return false;
    }

private:
    static std::string role(QAccessible::Role r) {
        switch (r) {
        case QAccessible::Button:
            return "button";
        case QAccessible::EditableText:
            return "text";
        case QAccessible::StaticText:
            return "label";
        case QAccessible::Graphic:
            return "graphic";
        case QAccessible::Separator:
            return "separator";
        case QAccessible::RadioButton:
            return "radio";
        case QAccessible::Grouping:
            return "group";
        default:
            // An unlisted role keeps its number, so a mismatch shows which role Qt gave.
            return "role " + std::to_string(int(r));
        }
    }
    // To the widget under the pointer, as Qt does, and to that one until the button is up.
    void send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held) {
        // The centre of the pixel, so that mapping and rounding stay inside it.
        const QPointF at(x + 0.5, y + 0.5);
        QWidget* target = grabbed_;
        if (!target) {
            QWidget* child = window_->childAt(QPoint(x, y));
            target = child ? child : window_.get();
        }
        // Held buttons are those after the event. A release of the last one therefore clears the
        // grab but still goes to the widget that took the press, even when the pointer has left
        // it.
        grabbed_ = held ? target : nullptr;
        // The same point in the target's own coordinates and on the screen.
        QMouseEvent e(type, target->mapFrom(window_.get(), at), window_->mapToGlobal(at), button,
                      held, {});
        QCoreApplication::sendEvent(target, &e);
        settle();
    }

    // Declared before the window and the metrics because members are built in this order, and
    // widgets need the application first.
    QApplication& app_ = rt::testing::testApplication();
    std::unique_ptr<FormWindow> window_;
    std::optional<QImage> image_;
    QRegion painted_;
    bool active_ = false;
    // Not owned; null while no button is down.
    QWidget* grabbed_ = nullptr;
    QtTextMetrics metrics_;
};

class Conformance : public ::testing::TestWithParam<Row> {};

TEST_P(Conformance, HoldsOnTheQtBackend) {
    // A new probe for each row, so no window, damage or grab carries over.
    QtProbe probe;
    expectHolds(GetParam(), probe);
}

INSTANTIATE_TEST_SUITE_P(Kit, Conformance, ::testing::ValuesIn(rows()), testName);

} // namespace
} // namespace rt::qt
