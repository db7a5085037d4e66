#include "page_form.h"

#include "page_calls.h"

#include <algorithm>
#include <cmath>

namespace rt::web {
namespace {

// Past this no screen shows anything; it keeps every pixel value far inside int.
constexpr double kPixelLimit = 1 << 24;

int clampPixel(double v) {
    if (std::isnan(v))
        return 0;
    return int(std::lround(std::clamp(v, -kPixelLimit, kPixelLimit)));
}

// Point sizes at 96 dpi, as the desktop takes them.
double fontPixels(const Font& f) {
    return std::max(1.0, std::round(f.size * 96.0 / 72.0));
}

const Font* fontOf(const Control& c) {
    switch (c.kind()) {
    case Kind::CommandButton:
        return &static_cast<const CommandButton&>(c).Font.get();
    case Kind::TextBox:
        return &static_cast<const TextBox&>(c).Font.get();
    case Kind::Label:
        return &static_cast<const Label&>(c).Font.get();
    case Kind::OptionButton:
        return &static_cast<const OptionButton&>(c).Font.get();
    case Kind::Frame:
        return &static_cast<const Frame&>(c).Font.get();
    default:
        return nullptr;
    }
}

bool clickable(const Control& c) {
    if (c.kind() != Kind::Image)
        return false;
    auto& image = static_cast<const Image&>(c);
    return image.array() ? bool(image.array()->Click) : bool(image.Click);
}

// The element that realises a control: a DOM control, or the ARIA role of a drawn one.
const char* realisation(const Control& c) {
    switch (c.kind()) {
    case Kind::CommandButton:
        return "commandbutton";
    case Kind::TextBox:
        return "textbox";
    case Kind::OptionButton:
        return "optionbutton";
    case Kind::Frame:
        return "frame";
    case Kind::Label:
        return "note";
    case Kind::Line:
        return "separator";
    default:
        return clickable(c) ? "button" : "img";
    }
}

const Picture* pictureOf(const Control& c) {
    if (c.kind() == Kind::Image)
        return &static_cast<const Image&>(c).Picture.get();
    if (c.kind() == Kind::PictureBox)
        return &static_cast<const PictureBox&>(c).Picture.get();
    return nullptr;
}

} // namespace

PixelRect PixelRect::united(const PixelRect& o) const {
    if (empty())
        return o;
    if (o.empty())
        return *this;
    const int l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(x + w, o.x + o.w) - l, std::max(y + h, o.y + o.h) - t};
}

PageForm::PageForm(Form& form) : form_(form) {
    const FormLayout& l = form.layout();
    client_ = {0, 0, clampPixel(l.clientWidth / kTwipsPerPixel),
               clampPixel(l.clientHeight / kTwipsPerPixel)};
    rt_open(form.Caption.get().c_str(), client_.w, client_.h, form.BackColor);
    form.setBackend(this);
    for (Control* c : form.zOrder())
        controlAdded(*c);
    damage(client_);
}

PageForm::~PageForm() {
    form_.setBackend(nullptr);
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

PixelRect PageForm::drawnRect(const Control& control) const {
    PixelRect r = pixelRect(control.bounds());
    // A line is drawn one pixel wide about its ends.
    if (control.kind() == Kind::Line)
        r = {r.x - 1, r.y - 1, r.w + 3, r.h + 3};
    return r;
}

void PageForm::pointer(int phase, Integer button, Integer buttons, Integer shift, double x,
                       double y) {
    const double k = form_.unitsPerPixel();
    const Single sx = toSingle(x * k), sy = toSingle(y * k);
    if (phase == 0)
        form_.mousePress(button, shift, sx, sy);
    else if (phase == 1)
        form_.mouseMove(buttons, shift, sx, sy);
    else
        form_.mouseRelease(button, shift, sx, sy);
    flush();
}

void PageForm::clicked(int id) {
    if (Control* c = control(id))
        form_.clickControl(*c);
    flush();
}

void PageForm::typed(int id, const std::string& text) {
    Control* c = control(id);
    if (c && c->kind() == Kind::TextBox && !form_.userSetText(static_cast<TextBox&>(*c), text))
        sync(*c); // refused: the box shows the program's text again
    flush();
}

void PageForm::selected(int id) {
    Control* c = control(id);
    if (c && c->kind() == Kind::OptionButton) {
        form_.userSelect(static_cast<OptionButton&>(*c));
        // The handler may have unloaded it; else it shows what the program holds.
        if (control(id) == c)
            sync(*c);
    }
    flush();
}

void PageForm::focused(int id) {
    if (Control* c = control(id))
        form_.setFocus(c);
}

void PageForm::resized(int width, int height) {
    client_ = {0, 0, width, height};
    const double k = form_.unitsPerPixel();
    form_.resizeClient(toSingle(width * k), toSingle(height * k));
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
        rt_font(id, f->name.c_str(), fontPixels(*f), f->bold, f->italic, f->underline);
    sync(control);
    tabOrderStale_ = true;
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
            rt_font(id, f->name.c_str(), fontPixels(*f), f->bold, f->italic, f->underline);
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

void PageForm::sync(const Control& control) {
    const PixelRect r = pixelRect(control.bounds());
    const bool value =
        control.kind() == Kind::OptionButton && static_cast<const OptionButton&>(control).Value;
    rt_update(idOf(control), r.x, r.y, r.w, r.h, control.shown(), control.Enabled,
              textOf(control).c_str(), value);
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
        if (added || sent->second != index) {
            sent->second = index;
            rt_tab_index(id, index);
        }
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

void PageForm::paintControl(const Control& control) {
    const PixelRect r = pixelRect(control.bounds());
    switch (control.kind()) {
    case Kind::Label: {
        auto& c = static_cast<const Label&>(control);
        rt_paint_text(idOf(c), r.x, r.y, r.w, r.h, c.Caption.get().c_str(), c.Alignment);
        if (c.BorderStyle == 1)
            rt_paint_border(r.x, r.y, r.w, r.h);
        break;
    }
    case Kind::Image:
    case Kind::PictureBox: {
        if (control.kind() == Kind::PictureBox &&
            static_cast<const PictureBox&>(control).BorderStyle == 1)
            rt_paint_border(r.x, r.y, r.w, r.h);
        // At its own size, nothing of it past the control.
        const Picture& pic = *pictureOf(control);
        if (!pic.empty())
            rt_paint_picture(pictureId(pic), r.x, r.y, std::min(pic.width(), r.w),
                             std::min(pic.height(), r.h));
        break;
    }
    case Kind::Line: {
        auto& c = static_cast<const Line&>(control);
        const double k = form_.unitsPerPixel();
        rt_paint_line(clampPixel(c.X1 / k), clampPixel(c.Y1 / k), clampPixel(c.X2 / k),
                      clampPixel(c.Y2 / k), c.BorderColor);
        break;
    }
    default:
        break;
    }
}

void PageForm::flush() {
    if (tabOrderStale_)
        syncTabOrder();
    for (const Control* c : changed_) {
        PixelRect& r = painted_[c];
        r = drawnRect(*c);
        if (c->shown())
            damage(r);
        sync(*c);
    }
    changed_.clear();
    if (damage_.empty())
        return;
    if (damage_.size() > 64) {
        // Many small rectangles cost more to track than their union does to paint.
        PixelRect all;
        for (const PixelRect& r : damage_)
            all = all.united(r);
        damage_.assign(1, all);
    }
    for (const PixelRect& region : damage_) {
        rt_paint_begin(region.x, region.y, region.w, region.h, form_.BackColor);
        // Labels lie beneath the other drawn controls.
        for (int pass = 0; pass < 2; ++pass)
            for (const Control* c : form_.zOrder())
                if (!c->isNative() && (c->kind() == Kind::Label) == (pass == 0) && c->shown() &&
                    drawnRect(*c).intersects(region))
                    paintControl(*c);
        rt_paint_end();
    }
    damage_.clear();
}

} // namespace rt::web
