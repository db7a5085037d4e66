#pragma once
// Puts a Form on a real screen with Qt Widgets: the client area is one widget that replays
// the core's display list of the drawn controls (labels, images, lines, picture boxes) and
// passes input to the form, which hit-tests it; buttons, text boxes, option buttons and
// frames are native widgets made from the core's records. form_window.cpp makes the window
// and follows the form's changes; _natives.cpp the widgets, _paint.cpp the paints,
// _input.cpp the mouse and keys, _focus.cpp the focus.
#include "forms/damage_tracker.h"
#include "forms/form.h"
#include "forms/native_record.h"
#include "text_metrics.h"

#include <QButtonGroup>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;

namespace rt::qt {

// A layout's font as Qt draws it at the layout's size (forms/text_layout.h).
QFont toQFont(const Font& font);

inline QRect toQRect(const PixelBox& b) {
    return QRect(b.x, b.y, b.w, b.h);
}
inline PixelBox toBox(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

class FormWindow final : public QWidget, public FormBackend {
public:
    // When the native widgets are made: with the window, or as it is first exposed, so that
    // its map need not wait for Qt's font database and faces (a text box or a frame lays its
    // text out as it is made: some 8 M instructions for the first), which its first paint
    // needs anyway.
    enum class Natives { WithTheWindow, WhenExposed };
    explicit FormWindow(Form& form, Natives natives = Natives::WithTheWindow);
    ~FormWindow() override;

    Form& form() const { return form_; }
    FormHost host() const { return FormHost(form_); }
    // The widget realising a native control, or nullptr (as for one not made yet).
    QWidget* widgetFor(const Control& control) const;
    // Where a control lies on this widget, in logical pixels, clamped to what a screen shows.
    QRect pixelRect(const Rect& scaleRect) const;
    // The pixels a drawn control covers, as it paints itself.
    QRect drawnRect(const Control& control);
    // The client area as the core paints it.
    Screen client() const { return {form_.unitsPerPixel(), width(), height()}; }

    void controlAdded(Control& control) override;
    void controlRemoved(Control& control) override;
    void controlChanged(Control& control, Aspect aspect) override;
    void formChanged(Aspect aspect) override;
    void focusChanged(Control* control) override;
    void closeForm() override;
    void announce(const std::string& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Control* controlOf(const QWidget* widget) const;
    void reportMouse(QMouseEvent& event, QWidget* on, Control* native);
    // A native control's widget and the role it was made for.
    struct Native {
        QWidget* widget;
        NativeRole role;
    };
    const Native* nativeOf(const Control& control) const;
    QWidget* createNative(Control& control);
    void makeNatives();
    void syncNative(Control& control, QWidget& widget);
    bool removeNative(Control& control);
    void syncTabOrder();
    QButtonGroup& groupFor(const Container& container);
    void syncOptions(const Container& container);
    void moveFocusByKey(Control& target, bool forward);
    std::optional<PixelBox> focusFrame() const;
    void queueFlush();
    void flushDamage();
    void replay(QPainter& painter, const DisplayList& list);
    const QImage& imageFor(const Picture& picture);

    Form& form_;
    QtTextMetrics textMetrics_;
    Painter painter_{textMetrics_};
    DamageTracker damage_{painter_};
    DisplayList list_; // the last paint's, kept for its storage
    std::unordered_map<const Control*, Native> natives_;
    // Native controls to be made as the window is first exposed, in the form's order.
    std::vector<Control*> unmade_;
    bool nativesWhenExposed_;
    struct CachedImage {
        Picture picture;
        QImage image;
    };
    QHash<const PictureData*, CachedImage> images_;
    // Why the form's focus moves now, as Qt is told: the program's doing unless a key's.
    Qt::FocusReason focusReason_ = Qt::OtherFocusReason;
    // The drawn control assistive technology was last told has the focus, while Qt's stays
    // on the window.
    const Control* toldFocus_ = nullptr;
    bool flushQueued_ = false;
    // The option buttons of one container, in one exclusive group.
    std::unordered_map<const Container*, QButtonGroup*> groups_;
    bool syncing_ = false; // the widgets are being set to the form's state
};

} // namespace rt::qt
