#pragma once
// Which pixels of a form's frame must be painted again, decided once for every backend.
// Where each drawn control's pixels may stand on the screen is kept as its paints left
// them: a change damages that place, never the place the control was told to be, as a paint
// may have come between two changes; the new place is damaged at the flush, so that a
// control moved in steps (Left, then Top) repaints its first and last place only.
#include "display_list.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace rt {

class DamageTracker {
public:
    explicit DamageTracker(Painter& painter) : painter_(painter) {}

    // A drawn control came: nothing of it is on the screen until it is painted.
    void added(const Control& control);
    // A drawn control changed: false where it was never added (still being built).
    bool changed(const Control& control, const Screen& screen);
    // A drawn control goes: where it was painted is damaged.
    void removed(const Control& control, const Screen& screen);
    bool knows(const Control& control) const { return painted_.count(&control) > 0; }
    // Pixels to be painted again whatever is there (a new BackColor, an expose).
    void damage(const PixelBox& box, const Screen& screen);

    // What to paint now: the new places of the controls changed since the last flush, and
    // the old and new place of the focus frame where it moved; then none is pending.
    Region flush(const Screen& screen, const std::optional<PixelBox>& focusFrame);
    // After a paint of `region` on what the screen shows (not a render elsewhere): a control's
    // old pixels inside it are gone, and it is drawn where it is now if that meets the
    // region's bounding box (a larger painted place only repaints more).
    void painted(const Region& region, const Screen& screen);
    bool pending() const { return !damage_.empty() || !changed_.empty(); }

private:
    Painter& painter_;
    std::unordered_map<const Control*, PixelBox> painted_;
    // Drawn controls whose painted place may differ from where they are now.
    std::unordered_set<const Control*> stale_;
    // Drawn controls changed since the last flush.
    std::unordered_set<const Control*> changed_;
    Region damage_;
    PixelBox frameShown_; // where the focus frame was last asked to be painted
};

} // namespace rt
