#include "damage_tracker.h"

namespace rt {

void DamageTracker::added(const Control& control) {
    painted_[&control] = {};
    stale_.insert(&control);
    changed_.insert(&control);
}

bool DamageTracker::changed(const Control& control, const Screen& screen) {
    auto it = painted_.find(&control);
    if (it == painted_.end())
        return false;
    damage(it->second, screen);
    stale_.insert(&control);
    changed_.insert(&control);
    return true;
}

void DamageTracker::removed(const Control& control, const Screen& screen) {
    if (auto it = painted_.find(&control); it != painted_.end()) {
        damage(it->second, screen);
        painted_.erase(it);
    }
    stale_.erase(&control);
    changed_.erase(&control);
}

void DamageTracker::damage(const PixelBox& box, const Screen& screen) {
    const PixelBox r = box.intersected(screen.client());
    // A place damaged again before the flush (a control changed in steps) is listed once.
    if (!r.empty() && (damage_.empty() || !damage_.back().covers(r)))
        damage_.push_back(r);
}

Region DamageTracker::flush(const Screen& screen, const std::optional<PixelBox>& focusFrame) {
    for (const Control* c : changed_)
        if (c->shown())
            damage(painter_.extent(*c, screen), screen);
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
    for (auto it = stale_.begin(); it != stale_.end();) {
        const Control& c = **it;
        PixelBox& on = painted_[&c];
        const PixelBox now =
            c.shown() ? painter_.extent(c, screen).intersected(screen.client()) : PixelBox{};
        const bool drawn = now.intersects(bounds);
        const bool covered = on.empty() || (on.intersects(bounds) && regionCovers(region, on));
        if (covered)
            on = drawn ? now : PixelBox{};
        else if (drawn)
            on = on.united(now);
        it = on == now ? stale_.erase(it) : std::next(it);
    }
}

} // namespace rt
