// The core's painter: each drawn control paints itself on a Canvas that turns its calls into
// primitives (or only into the pixels they cover).
#include "display_list.h"

#include "form.h"

#include <algorithm>

namespace rt {

PixelBox PixelBox::united(const PixelBox& o) const {
    if (empty())
        return o;
    if (o.empty())
        return *this;
    const int l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(x + w, o.x + o.w) - l, std::max(y + h, o.y + o.h) - t};
}

PixelBox PixelBox::intersected(const PixelBox& o) const {
    if (!intersects(o))
        return {};
    const int l = std::max(x, o.x), t = std::max(y, o.y);
    return {l, t, std::min(x + w, o.x + o.w) - l, std::min(y + h, o.y + o.h) - t};
}

PixelBox boundingBox(const Region& region) {
    PixelBox all;
    for (const PixelBox& b : region)
        all = all.united(b);
    return all;
}

bool regionCovers(const Region& region, const PixelBox& box) {
    // What is left of the box once each of the region's boxes is taken out of it.
    std::vector<PixelBox> left{box}, next;
    for (const PixelBox& r : region) {
        next.clear();
        for (const PixelBox& b : left) {
            if (!b.intersects(r)) {
                next.push_back(b);
                continue;
            }
            const PixelBox in = b.intersected(r);
            // Above and below the overlap, then beside it.
            if (in.y > b.y)
                next.push_back({b.x, b.y, b.w, in.y - b.y});
            if (in.y + in.h < b.y + b.h)
                next.push_back({b.x, in.y + in.h, b.w, b.y + b.h - in.y - in.h});
            if (in.x > b.x)
                next.push_back({b.x, in.y, in.x - b.x, in.h});
            if (in.x + in.w < b.x + b.w)
                next.push_back({in.x + in.w, in.y, b.x + b.w - in.x - in.w, in.h});
        }
        left.swap(next);
        if (left.empty())
            return true;
    }
    return left.empty() ||
           std::all_of(left.begin(), left.end(), [](const PixelBox& b) { return b.empty(); });
}

PixelBox Screen::pixelBox(const Rect& r) const {
    const double k = unitsPerPixel;
    return {clampPixel(r.left / k), clampPixel(r.top / k), std::max(0, clampPixel(r.width / k)),
            std::max(0, clampPixel(r.height / k))};
}

std::optional<PixelBox> focusFrameBox(const Form& form, const Screen& screen) {
    const Control* c = form.focused();
    if (!c || c->isNative() || !c->shown())
        return std::nullopt;
    const PixelBox r = screen.pixelBox(c->bounds());
    const FocusFrame f = focusFrameFor(r.x, r.y, r.w, r.h, screen.width, screen.height);
    return PixelBox{f.x, f.y, f.w, f.h};
}

namespace {

// Turns a drawn control's painting into primitives; with no list, it only gathers the
// pixels they cover.
class ListCanvas final : public Canvas {
public:
    ListCanvas(const Screen& screen, TextLayouts& layouts, DisplayList* out)
        : screen_(screen), layouts_(layouts), out_(out) {}
    PixelBox covered;

    void text(const Rect& box, const std::string& s, const Font& font, int alignment) override {
        const PixelBox r = screen_.pixelBox(box);
        covered = covered.united(r);
        if (!out_)
            return;
        // Marks stacked above a letter reach past the text's lines: the text paints only
        // inside its box, where its damage is.
        const TextLayout& layout = layouts_.get(s, font, r.w, r.h, alignment);
        for (const TextLine& line : layout.lines)
            out_->push_back(draw::GlyphRun{line.text, font, layout.pixelSize, r.x + line.x,
                                           r.y + line.baseline, line.width, r});
    }
    void border(const Rect& box) override {
        const PixelBox r = screen_.pixelBox(box);
        covered = covered.united(r);
        if (!out_ || r.empty())
            return;
        // One pixel just inside the box: the top and bottom rows, the columns between.
        draw::PixelRuns sides{kBlack, {{r.x, r.y, r.w, 1}}};
        if (r.h > 1)
            sides.runs.push_back({r.x, r.y + r.h - 1, r.w, 1});
        if (r.h > 2) {
            sides.runs.push_back({r.x, r.y + 1, 1, r.h - 2});
            if (r.w > 1)
                sides.runs.push_back({r.x + r.w - 1, r.y + 1, 1, r.h - 2});
        }
        out_->push_back(std::move(sides));
    }
    void picture(const Rect& box, const Picture& pic) override {
        // A picture larger than its control shows only what lies inside the control.
        const PixelBox r = screen_.pixelBox(box);
        const PixelBox shown{r.x, r.y, std::min(pic.width(), r.w), std::min(pic.height(), r.h)};
        covered = covered.united(shown);
        if (out_)
            out_->push_back(draw::Image{pic, shown});
    }
    void line(double x1, double y1, double x2, double y2, Color c) override {
        // The core's pixels between its ends (clamped to what a screen shows): exactly
        // those are painted and damaged.
        const double k = screen_.unitsPerPixel;
        auto runs = linePixels(clampPixel(x1 / k), clampPixel(y1 / k), clampPixel(x2 / k),
                               clampPixel(y2 / k), screen_.width, screen_.height);
        for (const PixelRun& run : runs)
            covered = covered.united({run.x, run.y, run.w, run.h});
        if (out_)
            out_->push_back(draw::PixelRuns{c, std::move(runs)});
    }

private:
    const Screen& screen_;
    TextLayouts& layouts_;
    DisplayList* out_;
};

} // namespace

PixelBox Painter::extent(const Control& control, const Screen& screen) {
    ListCanvas canvas(screen, layouts_, nullptr);
    control.paint(canvas);
    return canvas.covered;
}

void Painter::paint(const FormHost& host, const Screen& screen, const PixelBox& area,
                    const std::optional<PixelBox>& focus, DisplayList& out, Extents& extents) {
    const Form& form = host.form();
    out.push_back(draw::Fill{area, form.BackColor});
    ListCanvas canvas(screen, layouts_, &out);
    for (const Control* c : host.stacking())
        if (!c->isNative() && c->shown() && extents.extent(*c, screen).intersects(area))
            c->paint(canvas);
    if (focus && focus->intersects(area))
        out.push_back(draw::FocusFrame{*focus, form.BackColor});
}

} // namespace rt
