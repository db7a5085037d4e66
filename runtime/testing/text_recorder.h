#pragma once
// What a widget paints as text: every run Qt's text layout hands a paint engine, with its
// font and where it stands, clipped or not. A test reads from it whether a text shows whole.
#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <vector>

namespace rt::testing {

struct DrawnText {
    QString text;
    QFont font;
    QPointF baseline; // the left end of its baseline, in the widget's pixels
    double width = 0, ascent = 0;
    // Every glyph's width and its body above the baseline lie inside `box`.
    bool showsIn(const QRect& box) const {
        return baseline.x() >= box.left() && baseline.x() + width <= box.right() + 1 &&
               baseline.y() - ascent >= box.top() && baseline.y() <= box.bottom() + 1;
    }
};

class TextRecorder final : public QPaintDevice {
public:
    explicit TextRecorder(QSize size) : size_(size) {}
    ~TextRecorder() override { Q_ASSERT(!paintingActive()); }

    // The widget's own painting, without its child widgets.
    static std::vector<DrawnText> of(QWidget& widget) {
        TextRecorder recorder(widget.size());
        widget.render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return std::move(recorder.engine_.texts);
    }

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 1 << 24;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyTransform)
                transform_ = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            texts.push_back(
                {item.text(), item.font(), transform_.map(p), item.width(), item.ascent()});
        }
        Type type() const override { return User; }

        std::vector<DrawnText> texts;

    private:
        QTransform transform_;
    };

    QSize size_;
    mutable Engine engine_;
};

} // namespace rt::testing
