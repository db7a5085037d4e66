#pragma once
// Puts a Form on a real screen with Qt Widgets: the client area is one widget that paints
// the drawn controls (labels, images, lines, picture boxes) in z-order and hit-tests them
// through the form; buttons, text boxes, option buttons and frames are native widgets.
#include "forms/form.h"
#include "text_metrics.h"

#include <QButtonGroup>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rt::qt {

// A layout's font as Qt draws it at the layout's size (forms/text_layout.h).
QFont toQFont(const Font& font);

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
    QWidget* createNative(Control& control);
    void makeNatives();
    void syncNative(Control& control, QWidget& widget);
    void syncTabOrder();
    QButtonGroup& groupFor(const Container& container);
    void syncOptions(const Container& container);
    void moveFocusByKey(Control& target, bool forward);
    QRect focusFrame() const;
    void damage(const QRect& rect);
    void markChanged(const Control& control);
    void queueFlush();
    void flushDamage();
    void notePainted(const QRegion& region);
    class QtCanvas;
    QtTextMetrics textMetrics_;
    TextLayouts layouts_{textMetrics_};
    const QImage& imageFor(const Picture& picture);

    Form& form_;
    std::unordered_map<const Control*, QWidget*> natives_;
    // Native controls to be made as the window is first exposed, in the form's order.
    std::vector<Control*> unmade_;
    bool nativesWhenExposed_;
    // Where each drawn control's pixels may stand in the window's backing store, as its
    // paints left them. A change damages this, never the place the control was told to be:
    // a paint may have come between two changes.
    std::unordered_map<const Control*, QRect> painted_;
    // Drawn controls whose painted place may differ from where they are now: the paints
    // bring those up to date.
    std::unordered_set<const Control*> stale_;
    // Drawn controls changed since the last flush; their new place is damaged at the flush,
    // so that a control moved in steps repaints its first and last place only.
    std::unordered_set<const Control*> changed_;
    struct CachedImage {
        Picture picture;
        QImage image;
    };
    QHash<const PictureData*, CachedImage> images_;
    QRegion damage_;
    // Where the focus frame of a drawn control was last asked to be painted.
    QRect frameShown_;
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
