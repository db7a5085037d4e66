#include "page_form.h"

#include "library/fonts.h"
#include "page_calls.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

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

// A native control's element on the page, by its record's role: one case each, so that a
// new role is a compile error here until the page has an element for it (js/roles.js).
const char* nativeElement(NativeRole role) {
    switch (role) {
    case NativeRole::Button:
        return "button";
    case NativeRole::TextBox:
        return "textbox";
    case NativeRole::Option:
        return "option";
    case NativeRole::Group:
        return "group";
    }
    return "";
}

// The ARIA role of the element over a drawn control's pixels. The last three are the native
// kinds' roles, which no drawn control has today; each has its ARIA role all the same.
const char* ariaRole(Role role) {
    switch (role) {
    case Role::Button:
        return "button";
    case Role::StaticText:
        return "note";
    case Role::Separator:
        return "separator";
    case Role::Graphic:
        return "img";
    case Role::EditableText:
        return "textbox";
    case Role::RadioButton:
        return "radio";
    case Role::Grouping:
        return "group";
    }
    return "";
}

void sendFont(int id, const NativeRecord& r) {
    rt_font(id, cssFamilies(r.font), r.pixelSize, r.font.bold, r.font.italic, r.font.underline);
}

// A drawn control that nothing names (static text may name a text box) and that takes no
// focus (a control array's brick): its ARIA element may join the page after the frame that
// first shows it.
bool mayWaitForAria(const Control& c) {
    return !c.isNative() && !c.takesFocus() && c.role() != Role::StaticText;
}

// A flush that changes more drawn controls than this leaves the ARIA elements of those that
// may wait for after its frame, and the page makes them this many a task: the frame that shows
// a pyramid of 2,701 bricks is not held back by 2,701 elements and their style and layout.
constexpr std::size_t kAriaAtOnce = 64;
constexpr std::size_t kAriaPerTask = 512;

// The page paints box by box, each a pass over the controls: more boxes than this are painted
// as their bounding box, which costs less to fill than many passes (a pyramid of bricks).
constexpr std::size_t kMostBoxes = 64;

// Overlapping boxes (a control's old and new place after a short move) as their union where
// that is not much larger than the two: one pass over the controls, no pixel painted twice.
void mergeOverlapping(Region& boxes) {
    const auto area = [](const PixelBox& r) { return std::int64_t(r.w) * r.h; };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                const PixelBox u = boxes[i].united(boxes[j]);
                if (boxes[i].intersects(boxes[j]) &&
                    area(u) <= 2 * (area(boxes[i]) + area(boxes[j]))) {
                    boxes[i] = u;
                    boxes.erase(boxes.begin() + std::ptrdiff_t(j));
                    merged = true; // the grown one may now overlap others
                }
            }
    }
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

namespace {

// The display list's primitives as the page's paint calls, one overload each.
struct Replay {
    PageForm& page;
    void operator()(const draw::Fill& f) const {
        rt_fill(f.box.x, f.box.y, f.box.w, f.box.h, f.colour);
    }
    void operator()(const draw::GlyphRun& g) const {
        rt_paint_text(g.clip.x, g.clip.y, g.clip.w, g.clip.h, g.x, g.baseline, g.text.c_str(),
                      cssFamilies(g.font), g.pixelSize, g.font.bold, g.font.italic,
                      g.font.underline, g.width);
    }
    void operator()(const draw::Image& i) const {
        rt_paint_picture(page.pictureId(i.picture), i.place.x, i.place.y, i.place.w, i.place.h);
    }
    void operator()(const draw::PixelRuns& r) const {
        // Four ints a run, read by the page from the wasm's memory.
        static_assert(sizeof(PixelRun) == 4 * sizeof(int) && std::is_standard_layout_v<PixelRun>);
        rt_paint_runs(r.colour, reinterpret_cast<const int*>(r.runs.data()), int(r.runs.size()));
    }
    // The page shows a drawn control's focus frame as an element of its own, only while that
    // control's element has the keyboard's focus (syncFocusFrame): the painter is given none.
    void operator()(const draw::FocusFrame&) const {}
};

} // namespace

PageForm::PageForm(Form& form) : form_(form), host_(form) {
    const FormLayout& l = form.layout();
    client_ = {0, 0, clampPixel(l.clientWidth / kTwipsPerPixel),
               clampPixel(l.clientHeight / kTwipsPerPixel)};
    rt_open(form.Caption.get().c_str(), client_.w, client_.h, form.BackColor);
    host_.setBackend(this);
    for (Control* c : form.controls())
        controlAdded(*c);
    damage_.damage(client_, screen());
}

PageForm::~PageForm() {
    host_.setBackend(nullptr);
}

Control* PageForm::control(int id) const {
    return id >= 1 && std::size_t(id) <= byId_.size() ? byId_[std::size_t(id) - 1] : nullptr;
}

int PageForm::idOf(const Control& control) const {
    auto it = entries_.find(&control);
    return it == entries_.end() ? 0 : it->second.id;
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
    if (c && !userTyped(host_, *c, text))
        sync(*c); // refused: the box shows the program's text again
    flush();
}

void PageForm::selected(int id) {
    if (Control* c = control(id)) {
        userChose(host_, *c);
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
    painter_.clearLayouts();
    const double k = form_.unitsPerPixel();
    host_.resizeClient(toSingle(width * k), toSingle(height * k));
    damage_.damage(client_, screen());
    flush();
}

// A window's close button: the program stops, as the desktop's quits. The page takes no
// more input and its timers stop, so no further event runs.
void PageForm::closed() {
    rt_ended();
}

void PageForm::controlAdded(Control& control) {
    byId_.push_back(&control);
    const int id = int(byId_.size());
    Entry& entry = entries_[&control];
    entry.id = id;
    if (const std::optional<NativeRecord> r = nativeRecord(control, screen())) {
        entry.announced = true;
        // The frame it stands in: an option's group of radio buttons.
        rt_native(id, nativeElement(r->role), r->name.c_str(), r->index,
                  r->group ? idOf(*r->group) : 0);
        sendFont(id, *r);
        sendActions(control, id);
        update(id, *r);
    } else {
        // Made at the flush in the order they were loaded, or part of them after its frame.
        queueAria(control, entry);
        // Placed at the flush, once, whatever its handler changes meanwhile (a control
        // array's new element is moved and shown right after it is loaded).
        damage_.added(control);
    }
    tabOrderStale_ = true;
    namesStale_ = true; // a label may name a text box, or a text box find its label
}

void PageForm::controlRemoved(Control& control) {
    auto it = entries_.find(&control);
    if (it == entries_.end())
        return;
    const int id = it->second.id;
    if (it->second.announced)
        rt_remove(id);
    namesStale_ = true;
    names_.erase(&control);
    byId_[std::size_t(id) - 1] = nullptr;
    tabIndex_.erase(&control);
    damage_.removed(control, screen());
    entries_.erase(it);
}

void PageForm::controlChanged(Control& control, Aspect aspect) {
    auto it = entries_.find(&control);
    if (it == entries_.end())
        return; // not announced yet: still being built
    Entry& entry = it->second;
    const int id = entry.id;
    if (aspect == Aspect::Visibility || aspect == Aspect::Enabled)
        tabOrderStale_ = true;
    if (const std::optional<NativeRecord> r = nativeRecord(control, screen())) {
        if (aspect == Aspect::Style)
            sendFont(id, *r);
        update(id, *r);
        return;
    }
    damage_.changed(control, screen());
}

// A DOM control shows its record; the element over a drawn one carries its spoken name.
void PageForm::sync(const Control& control) {
    sync(control, idOf(control));
}

void PageForm::sync(const Control& control, int id) {
    if (const std::optional<NativeRecord> r = nativeRecord(control, screen())) {
        update(id, *r);
        return;
    }
    const PixelBox b = pixelBox(control.bounds());
    rt_update(id, b.x, b.y, b.w, b.h, control.shown(), control.Enabled,
              control.spokenName().c_str(), false);
}

void PageForm::update(int id, const NativeRecord& r) {
    rt_update(id, r.box.x, r.box.y, r.box.w, r.box.h, r.shown, r.enabled, r.text.c_str(), r.value);
}

// A DOM control is named by what it shows, as the desktop's widget is, unless the layout
// names it; a text box by the label laid out for it (its element, which the page points at).
void PageForm::syncNames() {
    namesStale_ = false;
    const Screen sc = screen();
    for (const auto& [c, entry] : entries_) {
        const std::optional<NativeRecord> r = nativeRecord(*c, sc);
        if (!r)
            continue;
        const SentName now = r->labelledBy ? SentName{{}, idOf(*r->labelledBy)}
                                           : SentName{r->accessibleName.value_or(""), 0};
        auto [sent, added] = names_.emplace(c, now);
        if (added ? (!now.label.empty() || now.labelledBy) : sent->second != now) {
            sent->second = now;
            rt_name(entry.id, now.label.c_str(), now.labelledBy);
        }
    }
}

// The page's tab order is the form's, and the page keeps it in the order of its elements,
// not in tabindex values: each control that can take the focus gets its place among all of
// them by TabIndex (positive while in the order, negated while hidden or disabled), so that
// it keeps its place while out. Sent where it changed.
void PageForm::syncTabOrder() {
    tabOrderStale_ = false;
    std::vector<Control*> all;
    for (Control* c : form_.controls())
        if (c->takesFocus())
            all.push_back(c);
    std::stable_sort(all.begin(), all.end(),
                     [](const Control* a, const Control* b) { return a->TabIndex < b->TabIndex; });
    int n = 1;
    for (const Control* c : all) {
        const int place = c->shown() && c->Enabled ? n : -n;
        ++n;
        auto [sent, added] = tabIndex_.emplace(c, place);
        if (added || sent->second != place) {
            sent->second = place;
            rt_tab_index(idOf(*c), place);
        }
    }
}

// A control's press and release actions go with its element, once the page has it.
void PageForm::sendActions(const Control& control, int id) {
    if (!control.pressAction().empty() || !control.releaseAction().empty())
        rt_actions(id, control.pressAction().c_str(), control.releaseAction().c_str());
}

void PageForm::queueAria(const Control& control, Entry& entry) {
    if (entry.queued)
        return;
    entry.queued = true;
    ariaQueue_.push_back(&control);
    if (!mayWaitForAria(control))
        ariaNeeded_ = ariaQueue_.size();
}

// The next `most` places of the queue: each element made where the page has none yet, then
// brought up to date.
void PageForm::syncAria(std::size_t most) {
    const std::size_t end = ariaNext_ + std::min(most, ariaQueue_.size() - ariaNext_);
    for (; ariaNext_ < end; ++ariaNext_) {
        const Control* c = ariaQueue_[ariaNext_];
        auto it = entries_.find(c);
        if (it == entries_.end() || !it->second.queued)
            continue; // removed meanwhile
        Entry& e = it->second;
        e.queued = false;
        if (!e.announced) {
            e.announced = true;
            rt_drawn(e.id, ariaRole(c->role()), c->name().c_str(), c->Index());
            sendActions(*c, e.id);
        }
        sync(*c, e.id);
    }
    if (ariaNext_ == ariaQueue_.size()) {
        ariaQueue_.clear();
        ariaNext_ = 0;
        ariaNeeded_ = 0;
    }
}

void PageForm::ariaLater() {
    ariaRequested_ = false;
    syncAria(kAriaPerTask);
    rt_commit();
    if (ariaNext_ < ariaQueue_.size()) {
        ariaRequested_ = true;
        rt_aria_later();
    }
}

// Where a drawn control with the focus shows its frame (the page shows it while its element
// has the keyboard's focus), sent where it changed.
void PageForm::syncFocusFrame() {
    const std::optional<PixelBox> box = focusFrameBox(form_, screen());
    const SentFrame now = box ? SentFrame{idOf(*form_.focused()), *box} : SentFrame{};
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
    damage_.damage(client_, screen());
}

void PageForm::focusChanged(Control* control) {
    if (!control)
        return;
    auto it = entries_.find(control);
    if (it == entries_.end())
        return;
    if (!it->second.announced)
        syncAria(ariaQueue_.size()); // its element first, in its order
    rt_focus(it->second.id);
}

void PageForm::closeForm() {
    rt_ended();
}

void PageForm::announce(const std::string& text) {
    rt_announce(text.c_str());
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

void PageForm::flush() {
    const Screen sc = screen();
    // The page has the focus frame as an element of its own (syncFocusFrame).
    std::vector<const Control*> changed;
    Region region = damage_.flush(sc, std::nullopt, &changed);
    const bool mass = changed.size() > kAriaAtOnce;
    for (const Control* c : changed) {
        auto it = entries_.find(c);
        if (it == entries_.end())
            continue;
        Entry& e = it->second;
        if (e.queued || (mass && mayWaitForAria(*c)))
            queueAria(*c, e);
        else
            sync(*c, e.id);
    }
    // After a mass change, the queue up to the last element that is needed now (one that takes
    // the focus or names another).
    syncAria(mass ? (ariaNeeded_ > ariaNext_ ? ariaNeeded_ - ariaNext_ : 0)
                  : ariaQueue_.size() - ariaNext_);
    if (tabOrderStale_)
        syncTabOrder();
    if (namesStale_)
        syncNames();
    rt_commit();
    if (ariaNext_ < ariaQueue_.size() && !ariaRequested_) {
        ariaRequested_ = true;
        rt_aria_later();
    }
    syncFocusFrame();
    if (region.empty())
        return;
    if (region.size() > kMostBoxes)
        region.assign(1, boundingBox(region));
    mergeOverlapping(region);
    DisplayList list;
    for (const PixelBox& box : region) {
        rt_paint_begin(box.x, box.y, box.w, box.h);
        list.clear();
        damage_.paint(host_, sc, box, std::nullopt, list);
        replay(list);
        rt_paint_end();
    }
    // The canvas shows each box at once: what was there is gone.
    damage_.painted(region, sc);
}

void PageForm::replay(const DisplayList& list) {
    const Replay r{*this};
    for (const Primitive& p : list)
        std::visit(r, p);
}

} // namespace rt::web
