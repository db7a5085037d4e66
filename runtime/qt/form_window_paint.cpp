// What the window repaints, and how it paints: the core's display list replayed with a QPainter.
#include "form_window.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>

#include <algorithm>
#include <variant>

namespace rt::qt {
namespace {

QColor colour(Color c) {
    return QColor(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
}

template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

QRect FormWindow::drawnRect(const Control& control) {
    return toQRect(damage_.extent(control, client()));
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
    damage_.paint(host(), client(), toBox(event->rect()), focusFrame(), list_);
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
            p.drawText(QPointF(g.x + glyphNudge(p), g.baseline), QString::fromStdString(g.text));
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

} // namespace rt::qt
