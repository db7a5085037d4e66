// brickfall's benchmarks (not tests): run by hand, each prints its figures beside a baseline
// measured in the same run.
//
//   QT_QPA_PLATFORM=offscreen brickfall_bench [repetitions]
//
// Model, over a plain list: building 73 rows; the worst click (the last brick of the bottom
// row of 73 rows) and 100 further random clicks, against the literal fall that visits every
// brick in each support scan. Form, through the Qt layer: building and painting 73 rows and
// the same clicks with their repaint, against the same pyramid made of one QLabel per brick.
#include "brick_pyramid.h"
#include "form1.h"
#include "qt/form_window.h"
#include "reference_fall.h"
#include "testing/driver.h"
#include "testing/qt_app.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace brickfall {
namespace {

using Clock = std::chrono::steady_clock;

constexpr Integer kRows = 73;
constexpr Integer kWorst = 2700; // the last brick of the bottom row
constexpr Single kFloor = 7500;
constexpr int kFurtherClicks = 100;
constexpr Brick kZero{4200, 3000, 900, 225, rt::kFalse};

// The damage flush runs from a zero timer and posts the repaint; two rounds deliver both.
void settleEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The timings of one scenario over several runs: the build, the worst click, and each of
// the further clicks (its median over the runs).
struct Figures {
    std::vector<double> build, worst;
    std::vector<std::vector<double>> further = std::vector<std::vector<double>>(kFurtherClicks);

    double buildMs() const { return median(build); }
    double worstMs() const { return median(worst); }
    double slowestFurtherMs() const {
        double m = 0;
        for (const auto& c : further)
            m = std::max(m, median(c));
        return m;
    }
    double meanFurtherMs() const {
        double sum = 0;
        for (const auto& c : further)
            sum += median(c);
        return sum / kFurtherClicks;
    }
};

// The clicks after the worst one: random visible bricks, the same for every scenario.
std::vector<Integer> furtherClicks() {
    BrickList bricks(kZero);
    BrickPyramid pyramid(bricks);
    pyramid.buildPyramid(kRows, kFloor);
    pyramid.removeBrick(kWorst, kFloor);
    std::mt19937 random(1234);
    std::vector<Integer> clicks;
    while (int(clicks.size()) < kFurtherClicks) {
        const auto k = Integer(std::uniform_int_distribution<int>(0, bricks.count() - 1)(random));
        if (!rt::isTrue(bricks.visible(k)))
            continue;
        pyramid.removeBrick(k, kFloor);
        clicks.push_back(k);
    }
    return clicks;
}

// One run of a scenario: build (timed), then the worst click and the further clicks (each
// timed). The host is made and thrown away outside the timings.
struct Host {
    virtual ~Host() = default;
    virtual void build() = 0;
    virtual void click(Integer k) = 0;
    // What the event loop does once a handler has returned: the damaged parts repainted.
    virtual void settle() {}
    // A repaint of the whole window, as when it is exposed.
    virtual void frame() {}
    virtual std::vector<Brick> state() const = 0;
};

std::vector<Brick> stateOf(const BrickArray& bricks) {
    std::vector<Brick> all;
    for (Integer k = 0; k < bricks.count(); ++k)
        all.push_back(
            {bricks.left(k), bricks.top(k), bricks.width(k), bricks.height(k), bricks.visible(k)});
    return all;
}

// Each step is timed with what the event loop does after it, and with a whole-window
// repaint where fullFrame asks for one.
Figures measure(const std::function<std::unique_ptr<Host>()>& make,
                const std::vector<Integer>& clicks, int runs, bool fullFrame,
                std::vector<Brick>* end = nullptr) {
    Figures f;
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<Host> host = make();
        auto step = [&](const std::function<void()>& what) {
            const auto t = Clock::now();
            what();
            host->settle();
            if (fullFrame)
                host->frame();
            return msSince(t);
        };
        f.build.push_back(step([&] { host->build(); }));
        f.worst.push_back(step([&] { host->click(kWorst); }));
        for (int i = 0; i < kFurtherClicks; ++i)
            f.further[std::size_t(i)].push_back(step([&] { host->click(clicks[std::size_t(i)]); }));
        if (end && run == 0)
            *end = host->state();
    }
    return f;
}

struct ModelHost final : Host {
    BrickList bricks{kZero};
    BrickPyramid pyramid{bricks};
    void build() override { pyramid.buildPyramid(kRows, kFloor); }
    void click(Integer k) override { pyramid.removeBrick(k, kFloor); }
    std::vector<Brick> state() const override { return stateOf(bricks); }
};

struct LiteralHost final : Host {
    BrickList bricks{kZero};
    BrickPyramid pyramid{bricks};
    void build() override { pyramid.buildPyramid(kRows, kFloor); }
    void click(Integer k) override {
        reference::removeBrick(bricks, pyramid.brickCount(), k, kFloor);
    }
    std::vector<Brick> state() const override { return stateOf(bricks); }
};

// The program's own window: Form1 with its control array, painted by the Qt layer.
struct FormHost final : Host {
    rt::testing::Driver d{"brickfall", rt::Locale::c()};
    Form1 form{d.env()};
    rt::qt::FormWindow window{form};
    FormHost() {
        d.start(form);
        window.show();
        settle();
        window.repaint();
        d.type(form.tbPocet, "73");
    }
    void build() override { d.click(form.cbZobraz); }
    void click(Integer k) override { d.click(form.imCihla[k]); }
    void settle() override { settleEvents(); }
    void frame() override { window.repaint(); }
    std::vector<Brick> state() const override {
        std::vector<Brick> all;
        for (Integer k = 0; k < form.imCihla.Count(); ++k) {
            const rt::Image& i = form.imCihla[k];
            all.push_back({i.Left, i.Top, i.Width, i.Height, rt::toBoolean(i.Visible)});
        }
        return all;
    }
};

// The baseline: every brick a QLabel with the brick's pixmap, a widget of its own. The
// records keep the exact twips; the labels show them in pixels.
class LabelBricks final : public BrickArray {
public:
    LabelBricks(QWidget& parent, const QPixmap& picture) : parent_(parent), picture_(picture) {
        labels_.push_back(makeLabel(kZero));
        records_.push_back(kZero);
    }
    Integer count() const override { return count_; }
    void load(Integer k) override {
        if (labels_.size() <= std::size_t(k)) {
            labels_.resize(std::size_t(k) + 1);
            records_.resize(std::size_t(k) + 1);
        }
        records_[std::size_t(k)] = records_[0];
        records_[std::size_t(k)].visible = rt::kFalse;
        labels_[std::size_t(k)] = makeLabel(records_[std::size_t(k)]);
        ++count_;
    }
    void unload(Integer k) override {
        labels_[std::size_t(k)].reset();
        --count_;
    }
    Single left(Integer k) const override { return records_[std::size_t(k)].left; }
    void setLeft(Integer k, Single v) override {
        records_[std::size_t(k)].left = v;
        place(k);
    }
    Single top(Integer k) const override { return records_[std::size_t(k)].top; }
    void setTop(Integer k, Single v) override {
        records_[std::size_t(k)].top = v;
        place(k);
    }
    Single width(Integer k) const override { return records_[std::size_t(k)].width; }
    Single height(Integer k) const override { return records_[std::size_t(k)].height; }
    Boolean visible(Integer k) const override { return records_[std::size_t(k)].visible; }
    void setVisible(Integer k, Boolean v) override {
        records_[std::size_t(k)].visible = v;
        labels_[std::size_t(k)]->setVisible(rt::isTrue(v));
    }

private:
    std::unique_ptr<QLabel> makeLabel(const Brick& b) {
        auto label = std::make_unique<QLabel>(&parent_);
        label->setPixmap(picture_);
        label->setGeometry(int(std::lround(b.left / 15)), int(std::lround(b.top / 15)), 60, 15);
        label->setVisible(rt::isTrue(b.visible));
        return label;
    }
    void place(Integer k) {
        const Brick& b = records_[std::size_t(k)];
        labels_[std::size_t(k)]->move(int(std::lround(b.left / 15)), int(std::lround(b.top / 15)));
    }

    QWidget& parent_;
    QPixmap picture_;
    std::vector<std::unique_ptr<QLabel>> labels_;
    std::vector<Brick> records_;
    Integer count_ = 1;
};

// The same window with the same native controls, the bricks QLabels of their own.
struct LabelHost final : Host {
    QWidget window;
    QLabel caption{"Zadej pocet urovni pyramidy:", &window};
    QLineEdit count{&window};
    QPushButton show{"Zobraz", &window};
    std::unique_ptr<LabelBricks> bricks;
    std::unique_ptr<BrickPyramid> pyramid;
    explicit LabelHost(const QPixmap& picture) {
        window.resize(728, 500);
        // The layout's 17.25 pt at 96 dpi, as the Qt layer sets it.
        QFont font(QString::fromStdString(kLayoutFont.name));
        font.setPixelSize(int(std::lround(kLayoutFont.size * 96 / 72)));
        for (QWidget* w : {static_cast<QWidget*>(&caption), static_cast<QWidget*>(&count),
                           static_cast<QWidget*>(&show)})
            w->setFont(font);
        caption.setGeometry(8, 16, 313, 33);
        count.setGeometry(328, 16, 153, 33);
        show.setGeometry(504, 16, 129, 33);
        window.show();
        bricks = std::make_unique<LabelBricks>(window, picture);
        pyramid = std::make_unique<BrickPyramid>(*bricks);
        settle();
        window.repaint();
    }
    void build() override { pyramid->buildPyramid(kRows, kFloor); }
    void click(Integer k) override { pyramid->removeBrick(k, kFloor); }
    void settle() override { settleEvents(); }
    void frame() override { window.repaint(); }
    std::vector<Brick> state() const override { return stateOf(*bricks); }
};

const char* verdict(double ms, double limit) {
    return ms <= limit ? "ok" : "OVER";
}

void row(const char* what, double ours, double base, double limit) {
    std::printf("  %-34s %9.3f %11.3f %9.1fx   %s (limit %g ms)\n", what, ours, base, base / ours,
                verdict(ours, limit), limit);
}

void printForm(const char* how, const Figures& ours, const Figures& labels) {
    std::printf("Form, Qt offscreen, %-14s imCihla    QLabels  QLabels/imCihla\n", how);
    row("build and paint 73 rows", ours.buildMs(), labels.buildMs(), 16);
    row("worst click (brick 2700)", ours.worstMs(), labels.worstMs(), 16);
    row("100 further clicks: slowest", ours.slowestFurtherMs(), labels.slowestFurtherMs(), 16);
    row("100 further clicks: mean", ours.meanFurtherMs(), labels.meanFurtherMs(), 16);
}

QPixmap brickPixmap() {
    rt::testing::Driver d{"brickfall"};
    Form1 f{d.env()};
    const rt::Picture& p = f.imCihla[0].Picture.get();
    QImage image(p.width(), p.height(), QImage::Format_ARGB32);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            image.setPixel(x, y, p.pixel(x, y));
    return QPixmap::fromImage(image);
}

int run(int runs) {
    const std::vector<Integer> clicks = furtherClicks();

    std::vector<Brick> modelEnd, literalEnd, formEnd, labelEnd;
    auto model =
        measure([] { return std::make_unique<ModelHost>(); }, clicks, runs, false, &modelEnd);
    auto literal =
        measure([] { return std::make_unique<LiteralHost>(); }, clicks, runs, false, &literalEnd);
    std::printf("brickfall benchmarks: %d runs, medians in ms\n\n", runs);
    std::printf("Model over a plain list              model     literal  literal/model\n");
    std::printf("  %-34s %9.3f %11s %10s   %s (limit 1 ms)\n", "build 73 rows", model.buildMs(),
                "-", "-", verdict(model.buildMs(), 1));
    row("worst click (brick 2700)", model.worstMs(), literal.worstMs(), 1);
    row("100 further clicks: slowest", model.slowestFurtherMs(), literal.slowestFurtherMs(), 1);
    row("100 further clicks: mean", model.meanFurtherMs(), literal.meanFurtherMs(), 1);
    std::printf("  model and literal end alike: %s\n\n", modelEnd == literalEnd ? "yes" : "NO");

    rt::testing::testApplication();
    const QPixmap picture = brickPixmap();
    auto form = [] { return std::make_unique<FormHost>(); };
    auto labels = [&] { return std::make_unique<LabelHost>(picture); };
    printForm("damage only", measure(form, clicks, runs, false, &formEnd),
              measure(labels, clicks, runs, false, &labelEnd));
    const bool same = formEnd == modelEnd && labelEnd == modelEnd;
    printForm("full frame", measure(form, clicks, runs, true), measure(labels, clicks, runs, true));
    std::printf("  form, labels and model end alike: %s\n", same ? "yes" : "NO");
    return modelEnd == literalEnd && same ? 0 : 1;
}

} // namespace
} // namespace brickfall

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    return brickfall::run(runs);
}
