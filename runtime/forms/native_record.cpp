// The one place that knows which kinds are native and what each one's widget shows.
#include "native_record.h"

#include "form.h"

#include <algorithm>

namespace rt {
namespace {

// A box kept to kNativeLimit about the origin, its place kept where it is empty but not
// null (a widget laid out zero wide), as a toolkit's rectangles have it.
PixelBox withinLimit(const PixelBox& b) {
    constexpr int limit = kNativeLimit;
    // Only a box with both sides zero is null. One at x 10 with w 0 and some height has x2 = 9,
    // and the last line gives 9 - 10 + 1 = 0 wide, still at x 10.
    if (b.w == 0 && b.h == 0)
        return {};
    const int x2 = b.x + b.w - 1, y2 = b.y + b.h - 1;
    // Wholly beyond the limit, so the clamping below would give a box of negative size.
    if (b.x > limit - 1 || x2 < -limit || b.y > limit - 1 || y2 < -limit)
        return {};
    const int l = std::max(b.x, -limit), t = std::max(b.y, -limit);
    return {l, t, std::min(x2, limit - 1) - l + 1, std::min(y2, limit - 1) - t + 1};
}

} // namespace

// Decides both whether a control is native and which class nativeRecord and the user functions
// below cast it to, so a kind must map to the role of its own class.
std::optional<NativeRole> nativeRole(const Control& control) {
    switch (control.kind()) {
    case Kind::CommandButton:
        return NativeRole::Button;
    case Kind::TextBox:
        return NativeRole::TextBox;
    case Kind::OptionButton:
        return NativeRole::Option;
    case Kind::Frame:
        return NativeRole::Group;
    case Kind::Label:
    case Kind::PictureBox:
    case Kind::Image:
    case Kind::Line:
        return std::nullopt;
    }
    return std::nullopt;
}

// Gathers a snapshot of what a control's widget shows, or nothing for a drawn control.
std::optional<NativeRecord> nativeRecord(const Control& control, const Screen& screen) {
    const std::optional<NativeRole> role = nativeRole(control);
    if (!role)
        return std::nullopt;
    NativeRecord r{.role = *role};
    // Each case must set this, as it is dereferenced after the switch; a new role has to do so
    // too.
    const Font* font = nullptr;
    switch (*role) {
    case NativeRole::Button:
        font = &static_cast<const CommandButton&>(control).Font.get();
        break;
    case NativeRole::TextBox:
        font = &static_cast<const TextBox&>(control).Font.get();
        break;
    case NativeRole::Option: {
        const auto& option = static_cast<const OptionButton&>(control);
        font = &option.Font.get();
        r.value = option.Value;
        break;
    }
    case NativeRole::Group:
        font = &static_cast<const Frame&>(control).Font.get();
        break;
    }
    r.font = *font;
    r.name = control.name();
    r.index = control.Index();
    r.text = control.text();
    r.pixelSize = layoutPixelSize(r.font);
    const Container& parent = control.parent();
    // A control directly on the form keeps the default group.
    if (&parent != &control.form())
        r.group = dynamic_cast<const Frame*>(&parent);
    const Rect bounds = control.bounds();
    r.box = screen.pixelBox(bounds);
    // bounds() is relative to the client area, inGroup to the parent. A left of 1500 in a parent
    // at 1200 becomes 300, which is 20 pixels at 15 units each. On the form itself the origin is 0
    // and nothing shifts.
    Rect local = bounds;
    local.left -= parent.originX();
    local.top -= parent.originY();
    r.inGroup = withinLimit(screen.pixelBox(local));
    r.visible = control.Visible;
    r.shown = control.shown();
    r.enabled = control.Enabled;
    // A text box gets its name recorded even when that is empty; for the other roles an empty name
    // leaves the field as it was.
    if (std::string name = control.accessibleName(); !name.empty() || *role == NativeRole::TextBox)
        r.accessibleName = std::move(name);
    r.labelledBy = control.labelledBy();
    r.accessibleDescription = control.accessibleDescription();
    return r;
}

const std::string& namesControl(const Control& control) {
    // Static, so that the reference returned for a control other than a label outlives the call.
    static const std::string none;
    return control.kind() == Kind::Label ? static_cast<const Label&>(control).labelFor() : none;
}

bool userTyped(FormHost host, Control& control, const std::string& text) {
    // The role is tested before the cast, which checks nothing itself. False means another kind of
    // control, or a box that is hidden or disabled, or a form that has ended.
    return nativeRole(control) == NativeRole::TextBox &&
           host.userSetText(static_cast<TextBox&>(control), text);
}

// Choosing an option goes through userSelect as a click, so it is refused wherever clickControl
// refuses one.
bool userChose(FormHost host, Control& control) {
    return nativeRole(control) == NativeRole::Option &&
           host.userSelect(static_cast<OptionButton&>(control));
}

} // namespace rt
