/*
 * Keeps for each drawn control the box where its pixels stand, and turns changes into boxes to
 * repaint. A change puts the control on two lists: flush works through changed_ and hands out the
 * gathered damage, while painted works through stale_ until the recorded box matches the control's
 * present one. The cycle is therefore flush, paint, painted. The flags in a Known entry, not its
 * presence in a list, decide whether a listed control still needs work.
 */
#include "damage_tracker.h"

namespace rt {
DamageTracker::Known* DamageTracker::find(const Control& control) {
    auto it = known_.find(&control);
    return it == known_.end() ? nullptr : &it->second;
}

void DamageTracker::added(const Control& control) {
    // A control added again starts afresh, with an empty painted box, so its first change has no
    // old place to damage.
    Known& k = known_[&control];
    k = Known{};
    k.stale = k.changed = true;
    stale_.push_back(&control);
    changed_.push_back(&control);
}

bool DamageTracker::changed(const Control& control, const Screen& screen) {
    Known* k = find(control);
    if (!k)
        return false;
    k->extentKept = false;
    // Where it was painted, once until the flush or a paint that may have moved it.
    if (!k->placeDamaged) {
        damage(k->painted, screen);
        k->placeDamaged = true;
    }
    if (!k->changed) {
        k->changed = true;
        changed_.push_back(&control);
    }
    if (!k->stale) {
        k->stale = true;
        stale_.push_back(&control);
    }
    return true;
}

void DamageTracker::removed(const Control& control, const Screen& screen) {
    if (auto it = known_.find(&control); it != known_.end()) {
        damage(it->second.painted, screen);
        known_.erase(it);
    }
}

void DamageTracker::damage(const PixelBox& box, const Screen& screen) {
    const PixelBox r = box.intersected(screen.client());
    // Once a single box covers the whole client area, further damage adds nothing.
    if (r.empty() || (damage_.size() == 1 && damage_[0].covers(screen.client())))
        return;
    if (r.covers(screen.client()))
        damage_.clear(); // one paint of everything
    // A place damaged again before the flush (a control changed in steps) is listed once.
    if (damage_.empty() || !damage_.back().covers(r))
        damage_.push_back(r);
}

PixelBox DamageTracker::extent(const Control& control, const Screen& screen) {
    Known* k = find(control);
    if (!k)
        return painter_.extent(control, screen);
    if (!(screen == extentScreen_)) {
        // A line's pixels are clamped to the screen, and the scale may have changed.
        for (auto& [c, other] : known_)
            other.extentKept = false;
        extentScreen_ = screen;
    }
    if (!k->extentKept) {
        k->extent = painter_.extent(control, screen);
        k->extentKept = true;
    }
    return k->extent;
}

void DamageTracker::paint(const FormHost& host, const Screen& screen, const PixelBox& area,
                          const std::optional<PixelBox>& focus, DisplayList& out) {
    // Passing itself as the Extents lets the painter skip controls outside the area by their kept
    // boxes. The painted boxes are left alone here; painted updates them.
    painter_.paint(host, screen, area, focus, out, *this);
}

Region DamageTracker::flush(const Screen& screen, const std::optional<PixelBox>& focusFrame,
                            std::vector<const Control*>* changed) {
    for (const Control* c : changed_) {
        Known* k = find(*c);
        if (!k || !k->changed)
            continue; // removed, or listed again after it was removed and added
        k->changed = false;
        if (changed)
            changed->push_back(c);
        const PixelBox now = c->shown() ? extent(*c, screen) : PixelBox{};
        // A control that changed without moving already has this box in the damage. A paint since
        // the change clears placeDamaged, so the box is then damaged again.
        if (!(k->placeDamaged && now == k->painted))
            damage(now, screen);
        k->placeDamaged = false;
    }
    changed_.clear();
    if (const PixelBox frame = focusFrame.value_or(PixelBox{}); frame != frameShown_) {
        damage(frameShown_, screen);
        damage(frame, screen);
        frameShown_ = frame;
    }
    Region out;
    out.swap(damage_);
    return out;
}

void DamageTracker::painted(const Region& region, const Screen& screen) {
    const PixelBox bounds = boundingBox(region);
    std::size_t kept = 0;
    for (const Control* c : stale_) {
        Known* k = find(*c);
        if (!k || !k->stale)
            continue; // removed, or listed again after it was removed and added
        k->placeDamaged = false;
        PixelBox& on = k->painted;
        const PixelBox now =
            c->shown() ? extent(*c, screen).intersected(screen.client()) : PixelBox{};
        const bool drawn = now.intersects(bounds);
        // Old pixels count as gone only if the region covers them entirely. With on at x 0 to 10
        // and now at 20 to 30, painting just 20 to 30 leaves on as the union, 0 to 30, and the
        // control stays stale; a later paint of 0 to 30 shrinks on to now.
        const bool covered = on.empty() || (on.intersects(bounds) && regionCovers(region, on));
        if (covered)
            on = drawn ? now : PixelBox{};
        else if (drawn)
            on = on.united(now);
        // Controls still out of step are moved to the front of the list, which is then cut to that
        // length.
        if (on == now)
            k->stale = false;
        else
            stale_[kept++] = c;
    }
    stale_.resize(kept);
}

} // namespace rt
