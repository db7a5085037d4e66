#include "page_form.h"

#include "library/fonts.h"
#include "page_calls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rt::web {
namespace {

// The runtime's faces for the layout's (as the desktop draws them), as a CSS family list,
// valid until the next call: one buffer, and no temporary to unwind around the page's call.
const char* cssFamilies(const Font& f) {
    static char css[3 * 68 + 11];
    std::size_t n = 0;
    const auto put = [&](std::string_view s) { n += s.copy(css + n, sizeof css - 1 - n); };
    // A quote in a face's name would end the list, and a face longer than a font's name can be
    // (a face names at most 64 characters) is none; such a face is left out.
    for (std::string_view face : drawnFaces(f.name))
        if (face.size() <= 64 && face.find('"') == face.npos) {
            put("\"");
            put(face);
            put("\", ");
        }
    put("sans-serif");
    css[n] = '\0';
    return css;
}

// The font of a native kind, which the page's element shows.
const Font* fontOf(const Control& c) {
    switch (c.kind()) {
    case Kind::CommandButton:
        return &static_cast<const CommandButton&>(c).Font.get();
    case Kind::TextBox:
        return &static_cast<const TextBox&>(c).Font.get();
    case Kind::OptionButton:
        return &static_cast<const OptionButton&>(c).Font.get();
    case Kind::Frame:
        return &static_cast<const Frame&>(c).Font.get();
    default:
        return nullptr;
    }
}

// The element that realises a control: a DOM control for a native kind, else the ARIA
// role of the element over a drawn one's pixels.
const char* realisation(const Control& c) {
    switch (c.role()) {
    case Role::Button:
        return c.isNative() ? "commandbutton" : "button";
    case Role::EditableText:
        return "textbox";
    case Role::RadioButton:
        return "optionbutton";
    case Role::Grouping:
        return "frame";
    case Role::StaticText:
        return "note";
    case Role::Separator:
        return "separator";
    case Role::Graphic:
        break;
    }
    return "img";
}

} // namespace

double PageTextMetrics::advance(const Font& font, int pixelSize, std::string_view text) const {
    const std::string s(text);
    return rt_text_width(s.c_str(), cssFamilies(font), pixelSize, font.bold, font.italic);
}

FontVertical PageTextMetrics::vertical(const Font& font, int pixelSize) const {
    double out[3] = {};
    rt_font_vertical(cssFamilies(font), pixelSize, font.bold, font.italic, out);
    return {out[0], out[1], out[2]};
}

// Paints a drawn control on the page's canvas, or only measures what it would cover.
class PageCanvas final : public Canvas {
public:
    PageCanvas(PageForm& page, bool draw) : page_(page), draw_(draw) {}
    PixelRect covered;

    void text(const Rect& box, const std::string& text, const Font& font, int alignment) override {
        const PixelRect r = page_.pixelRect(box);
        covered = covered.united(r);
        if (!draw_)
            return;
        const TextLayout& layout = page_.layouts_.get(text, font, r.w, r.h, alignment);
        for (const TextLine& line : layout.lines)
            rt_paint_text(r.x, r.y, r.w, r.h, r.x + line.x, r.y + line.baseline, line.text.c_str(),
                          cssFamilies(font), layout.pixelSize, font.bold, font.italic,
                          font.underline, line.width);
    }
    void border(const Rect& box) override {
        const PixelRect r = page_.pixelRect(box);
        covered = covered.united(r);
        if (draw_)
            rt_paint_border(r.x, r.y, r.w, r.h);
    }
    void picture(const Rect& box, const Picture& picture) override {
        // At its own size, nothing of it past the box.
        const PixelRect r = page_.pixelRect(box);
        const PixelRect shown{r.x, r.y, std::min(picture.width(), r.w),
                              std::min(picture.height(), r.h)};
        covered = covered.united(shown);
        if (draw_)
            rt_paint_picture(page_.pictureId(picture), r.x, r.y, shown.w, shown.h);
    }
    void line(double x1, double y1, double x2, double y2, Color colour) override {
        const double k = page_.form().unitsPerPixel();
        const int px1 = clampPixel(x1 / k), py1 = clampPixel(y1 / k);
        const int px2 = clampPixel(x2 / k), py2 = clampPixel(y2 / k);
        // One pixel wide about its ends.
        covered = covered.united({std::min(px1, px2) - 1, std::min(py1, py2) - 1,
                                  std::abs(px2 - px1) + 3, std::abs(py2 - py1) + 3});
        if (draw_)
            rt_paint_line(px1, py1, px2, py2, colour);
    }

private:
    PageForm& page_;
    bool draw_;
};

PixelRect PixelRect::united(const PixelRect& o) const {
    if (empty())
        return o;
    if (o.empty())
        return *this;
    const int l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(x + w, o.x + o.w) - l, std::max(y + h, o.y + o.h) - t};
}

PageForm::PageForm(Form& form) : form_(form), host_(form) {
    const FormLayout& l = form.layout();
    client_ = {0, 0, clampPixel(l.clientWidth / kTwipsPerPixel),
               clampPixel(l.clientHeight / kTwipsPerPixel)};
    rt_open(form.Caption.get().c_str(), client_.w, client_.h, form.BackColor);
    host_.setBackend(this);
    for (Control* c : form.controls())
        controlAdded(*c);
    damage(client_);
}

PageForm::~PageForm() {
    host_.setBackend(nullptr);
}

Control* PageForm::control(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

int PageForm::idOf(const Control& control) const {
    auto it = ids_.find(&control);
    return it == ids_.end() ? 0 : it->second;
}

PixelRect PageForm::pixelRect(const Rect& r) const {
    const double k = form_.unitsPerPixel();
    return {clampPixel(r.left / k), clampPixel(r.top / k), std::max(0, clampPixel(r.width / k)),
            std::max(0, clampPixel(r.height / k))};
}

PixelRect PageForm::drawnRect(const Control& control) {
    PageCanvas extent(*this, false);
    control.paint(extent);
    return extent.covered;
}

void PageForm::start() {
    host_.start();
    flush();
}

void PageForm::pointer(int phase, Integer button, Integer buttons, Integer shift, double x,
                       double y, int id) {
    const double k = form_.unitsPerPixel();
    const Single sx = toSingle(x * k), sy = toSingle(y * k);
    Control* took = phase == 0 ? control(id) : nullptr;
    if (took && took->isNative())
        host_.nativePress(*took, button, buttons, shift, sx, sy);
    else if (phase == 0)
        host_.mousePress(button, buttons, shift, sx, sy);
    else if (phase == 1)
        host_.mouseMove(buttons, shift, sx, sy);
    else
        host_.mouseRelease(button, shift, sx, sy);
    flush();
}

void PageForm::clicked(int id) {
    if (Control* c = control(id))
        host_.clickControl(*c);
    flush();
}

void PageForm::acted(int id, bool release) {
    if (Control* c = control(id))
        release ? host_.actionRelease(*c) : host_.actionPress(*c);
    flush();
}

void PageForm::typed(int id, const std::string& text) {
    Control* c = control(id);
    if (c && c->kind() == Kind::TextBox && !host_.userSetText(static_cast<TextBox&>(*c), text))
        sync(*c); // refused: the box shows the program's text again
    flush();
}

void PageForm::selected(int id) {
    Control* c = control(id);
    if (c && c->kind() == Kind::OptionButton) {
        host_.userSelect(static_cast<OptionButton&>(*c));
        // The handler may have unloaded it; else it shows what the program holds.
        if (control(id) == c)
            sync(*c);
    }
    flush();
}

// The user moved the focus (the program's own moves are not reported back): a drawn
// control's focus frame follows.
void PageForm::focused(int id) {
    if (Control* c = control(id))
        host_.setFocus(c);
    flush();
}

void PageForm::resized(int width, int height) {
    client_ = {0, 0, width, height};
    // The page asks for every pixel again also when a font has loaded or the pixel ratio
    // changed: text is measured anew.
    layouts_.clear();
    const double k = form_.unitsPerPixel();
    host_.resizeClient(toSingle(width * k), toSingle(height * k));
    damage(client_);
    flush();
}

// A window's close button: the program stops, as the desktop's quits. The page takes no
// more input and its timers stop, so no further event runs.
void PageForm::closed() {
    rt_ended();
}

void PageForm::controlAdded(Control& control) {
    const int id = nextId_++;
    ids_[&control] = id;
    controls_[id] = &control;
    // Options of one container form one group of radio buttons.
    const int group =
        control.kind() == Kind::OptionButton
            ? (&control.parent() == &form_ ? 0 : idOf(static_cast<const Frame&>(control.parent())))
            : 0;
    rt_element(id, realisation(control), control.name().c_str(), control.Index(), group);
    if (const Font* f = fontOf(control))
        rt_font(id, cssFamilies(*f), layoutPixelSize(*f), f->bold, f->italic, f->underline);
    if (!control.pressAction().empty() || !control.releaseAction().empty())
        rt_actions(id, control.pressAction().c_str(), control.releaseAction().c_str());
    // A drawn control is placed at the flush, once, whatever its handler changes meanwhile
    // (a control array's new element is moved and shown right after it is loaded).
    if (control.isNative())
        sync(control);
    else
        changed_.insert(&control);
    tabOrderStale_ = true;
    namesStale_ = true; // a label may name a text box, or a text box find its label
    if (!control.isNative()) {
        painted_[&control] = drawnRect(control);
        if (control.shown())
            damage(painted_[&control]);
    }
}

void PageForm::controlRemoved(Control& control) {
    const int id = idOf(control);
    if (!id)
        return;
    rt_remove(id);
    namesStale_ = true;
    names_.erase(&control);
    ids_.erase(&control);
    controls_.erase(id);
    tabIndex_.erase(&control);
    if (auto it = painted_.find(&control); it != painted_.end()) {
        damage(it->second);
        painted_.erase(it);
    }
    changed_.erase(&control);
}

void PageForm::controlChanged(Control& control, Aspect aspect) {
    const int id = idOf(control);
    if (!id)
        return; // not announced yet: still being built
    if (aspect == Aspect::Style)
        if (const Font* f = fontOf(control))
            rt_font(id, cssFamilies(*f), layoutPixelSize(*f), f->bold, f->italic, f->underline);
    if (aspect == Aspect::Visibility || aspect == Aspect::Enabled)
        tabOrderStale_ = true;
    if (control.isNative()) {
        sync(control);
        return;
    }
    // The old place is repainted now, the new one at the flush: a control moved in steps
    // (Left, then Top) repaints its first and last place, not those between.
    if (changed_.insert(&control).second)
        damage(painted_[&control]);
}

// A DOM control shows its text; the element over a drawn one carries its spoken name.
void PageForm::sync(const Control& control) {
    const PixelRect r = pixelRect(control.bounds());
    const bool value =
        control.kind() == Kind::OptionButton && static_cast<const OptionButton&>(control).Value;
    const std::string text = control.isNative() ? control.text() : control.spokenName();
    rt_update(idOf(control), r.x, r.y, r.w, r.h, control.shown(), control.Enabled, text.c_str(),
              value);
}

// A DOM control is named by what it shows, as the desktop's widget is, unless the layout
// names it; a text box by the label laid out for it (its element, which the page points at).
void PageForm::syncNames() {
    namesStale_ = false;
    for (const auto& [c, id] : ids_) {
        if (!c->isNative())
            continue;
        const Control* label = c->labelledBy();
        SentName now{label ? std::string() : c->accessibleName(), label ? idOf(*label) : 0};
        auto [sent, added] = names_.emplace(c, now);
        if (added ? (!now.label.empty() || now.labelledBy) : sent->second != now) {
            sent->second = now;
            rt_name(id, now.label.c_str(), now.labelledBy);
        }
    }
}

// The page's tab order is the form's: 1, 2, ... for those in it, -1 for the others, sent
// where it changed.
void PageForm::syncTabOrder() {
    tabOrderStale_ = false;
    std::unordered_map<const Control*, int> order;
    int n = 1;
    for (const Control* c : form_.tabOrder())
        order[c] = n++;
    for (const auto& [c, id] : ids_) {
        const auto it = order.find(c);
        const int index = it == order.end() ? -1 : it->second;
        auto [sent, added] = tabIndex_.emplace(c, index);
        // A drawn control's element is out of the order until given a place in it.
        if (added && index < 0 && !c->isNative())
            continue;
        if (added || sent->second != index) {
            sent->second = index;
            rt_tab_index(id, index);
        }
    }
}

// Where a drawn control with the focus shows its frame (the page shows it while its element
// has the keyboard's focus), sent where it changed.
void PageForm::syncFocusFrame() {
    const Control* c = form_.focused();
    SentFrame now{};
    if (c && !c->isNative() && c->shown()) {
        const PixelRect r = pixelRect(c->bounds());
        now = {idOf(*c), focusFrameFor(r.x, r.y, r.w, r.h, client_.w, client_.h)};
    }
    if (now != frame_) {
        frame_ = now;
        rt_focus_frame(now.id, now.frame.x, now.frame.y, now.frame.w, now.frame.h);
    }
}

void PageForm::formChanged(Aspect aspect) {
    if (aspect == Aspect::Content)
        rt_caption(form_.Caption.get().c_str());
    if (aspect == Aspect::Style)
        rt_back_color(form_.BackColor);
    damage(client_);
}

void PageForm::focusChanged(Control* control) {
    if (control)
        rt_focus(idOf(*control));
}

void PageForm::closeForm() {
    rt_ended();
}

void PageForm::announce(const std::string& text) {
    rt_announce(text.c_str());
}

void PageForm::damage(const PixelRect& rect) {
    if (!rect.intersects(client_) || (damage_.size() == 1 && damage_[0].covers(client_)))
        return;
    if (rect.covers(client_))
        damage_.clear(); // one paint of everything
    damage_.push_back(rect);
}

int PageForm::pictureId(const Picture& picture) {
    auto it = pictures_.find(picture.data());
    if (it == pictures_.end()) {
        const int id = int(pictures_.size()) + 1;
        rt_picture(id, picture.width(), picture.height(), picture.data()->argb.data());
        it = pictures_.emplace(picture.data(), SentPicture{picture, id}).first;
    }
    return it->second.id;
}

// Overlapping rectangles (a control's old and new place after a short move) painted as
// their union, once, where that is not much larger than the two: one pass over the controls
// and no pixel painted twice.
namespace {
void mergeOverlapping(std::vector<PixelRect>& rects) {
    const auto area = [](const PixelRect& r) { return std::int64_t(r.w) * r.h; };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !merged; ++j) {
                const PixelRect u = rects[i].united(rects[j]);
                if (rects[i].intersects(rects[j]) &&
                    area(u) <= 2 * (area(rects[i]) + area(rects[j]))) {
                    rects[i] = u;
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    merged = true; // the grown one may now overlap others
                }
            }
    }
}
} // namespace

void PageForm::flush() {
    if (tabOrderStale_)
        syncTabOrder();
    if (namesStale_)
        syncNames();
    for (const Control* c : changed_) {
        PixelRect& r = painted_[c];
        r = drawnRect(*c);
        if (c->shown())
            damage(r);
        sync(*c);
    }
    changed_.clear();
    rt_commit();
    syncFocusFrame();
    if (damage_.empty())
        return;
    if (damage_.size() > 64) {
        // Many small rectangles cost more to track than their union does to paint.
        PixelRect all;
        for (const PixelRect& r : damage_)
            all = all.united(r);
        damage_.assign(1, all);
    }
    mergeOverlapping(damage_);
    // Where each drawn control paints, found once for all the regions.
    std::vector<std::pair<const Control*, PixelRect>> drawn;
    for (const Control* c : host_.stacking())
        if (!c->isNative() && c->shown())
            drawn.emplace_back(c, drawnRect(*c));
    for (const PixelRect& region : damage_) {
        rt_paint_begin(region.x, region.y, region.w, region.h, form_.BackColor);
        PageCanvas canvas(*this, true);
        for (const auto& [c, r] : drawn)
            if (r.intersects(region))
                c->paint(canvas);
        rt_paint_end();
    }
    damage_.clear();
}

} // namespace rt::web
