#pragma once
// Which pixels of a form's frame must be painted again, decided once for every backend.
// Where each drawn control's pixels may stand on the screen is kept as its paints left
// them: a change damages that place, never the place the control was told to be, as a paint
// may have come between two changes; the new place is damaged at the flush, so that a
// control moved in steps (Left, then Top) repaints its first and last place only.
#include "display_list.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace rt {

class DamageTracker final : public Extents {
public:
    explicit DamageTracker(Painter& painter) : painter_(painter) {}

    // A drawn control came: nothing of it is on the screen until it is painted.
    void added(const Control& control);
    // A drawn control changed: false where it was never added (still being built).
    bool changed(const Control& control, const Screen& screen);
    // A drawn control goes: where it was painted is damaged.
    void removed(const Control& control, const Screen& screen);
    bool knows(const Control& control) const { return known_.count(&control) > 0; }
    // Pixels to be painted again whatever is there (a new BackColor, an expose).
    void damage(const PixelBox& box, const Screen& screen);

    // What to paint now: the new places of the controls changed since the last flush, and
    // the old and new place of the focus frame where it moved; then none is pending. The
    // boxes may overlap: a backend that paints box by box merges them (the page), one that
    // paints a region in one pass clips to it (Qt). `changed`, where given, gets the drawn
    // controls added or changed since the last flush, in the order they first were.
    Region flush(const Screen& screen, const std::optional<PixelBox>& focusFrame,
                 std::vector<const Control*>* changed = nullptr);
    // After a paint of `region` on what the screen shows (not a render elsewhere): a control's
    // old pixels inside it are gone, and it is drawn where it is now if that meets the
    // region's bounding box (a larger painted place only repaints more).
    void painted(const Region& region, const Screen& screen);
    bool pending() const { return !damage_.empty() || !changed_.empty(); }

    // Painter::extent, kept for a known control from when it is first asked until the control
    // changes or the screen does: a form of thousands is painted again and again.
    PixelBox extent(const Control& control, const Screen& screen) override;
    // Painter::paint with the kept extents.
    void paint(const FormHost& host, const Screen& screen, const PixelBox& area,
               const std::optional<PixelBox>& focus, DisplayList& out);

private:
    struct Known {
        PixelBox painted; // where its paints left its pixels
        PixelBox extent;  // valid while extentKept
        bool extentKept = false;
        bool stale = false;        // listed in stale_
        bool changed = false;      // listed in changed_
        bool placeDamaged = false; // `painted` is in the damage since the last flush or paint
    };
    Known* find(const Control& control);

    Painter& painter_;
    std::unordered_map<const Control*, Known> known_;
    // Drawn controls whose painted place may differ from where they are now (a removed one
    // stays, unmarked, until the next paint).
    std::vector<const Control*> stale_;
    // Drawn controls changed since the last flush, in order (a removed one stays, unmarked).
    std::vector<const Control*> changed_;
    Region damage_;
    PixelBox frameShown_; // where the focus frame was last asked to be painted
    Screen extentScreen_; // the screen the kept extents are for
};

} // namespace rt
