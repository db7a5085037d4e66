#include "brick_pyramid.h"

#include "library/conversions.h"
#include "library/errors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace brickfall {
namespace {

using rt::nearestInteger;
using rt::toSingle;

// The row cursors as the build steps them: the apex first, each row below half a brick
// further left and one brick lower. Every cursor is a 16-bit Integer; each step throws
// rt::OverflowError where it does not fit.
Single apexLeft(Integer rowCount, Single w) {
    return toSingle(rowCount * double(w) / 2 - w / 2.0);
}
Single apexTop(Integer rowCount, Single h, Single floor) {
    return toSingle(double(floor) - rowCount * double(h));
}
Integer nextRowLeft(Integer rowLeft, Single w) {
    return nearestInteger(rowLeft - w / 2.0);
}
Integer nextRowTop(Integer rowTop, Single h) {
    return nearestInteger(rowTop + double(h));
}

// b rests under a when its left edge lies under a, or its right edge strictly inside a;
// each sum is a Single, as the positions are.
bool supports(const Brick& b, const Brick& a) {
    const Single aRight = toSingle(double(a.left) + a.width);
    const Single bRight = toSingle(double(b.left) + b.width);
    return (b.left >= a.left && aRight > b.left) || (bRight > a.left && aRight > bRight);
}

// The Top a support scan looking for nextTop would match: only a whole 16-bit number
// can equal one.
std::optional<Integer> wholeTop(Single top) {
    if (!(top >= std::numeric_limits<Integer>::min() &&
          top <= std::numeric_limits<Integer>::max()) ||
        top != std::floor(top))
        return std::nullopt;
    return Integer(top);
}

// A brick that a search by Left can find: a finite position and a width of zero or more.
// The others are searched brick by brick.
bool regular(const Brick& b) {
    return std::isfinite(b.left) && std::isfinite(b.width) && b.width >= 0;
}

// The visible bricks of one Top, by Left, so that a search looks only at those near the
// falling brick. A bucket that ever held an irregular brick is kept unordered and searched
// whole.
class Bucket {
public:
    void add(const Brick& b, Integer k) {
        if (!regular(b))
            irregular_ = true;
        maxWidth_ = std::max(maxWidth_, double(b.width));
        const Entry e{b.left, k};
        entries_.insert(
            irregular_ ? entries_.end() : std::upper_bound(entries_.begin(), entries_.end(), e), e);
    }
    void remove(Single left, Integer k) {
        auto it = irregular_ ? std::find_if(entries_.begin(), entries_.end(),
                                            [k](const Entry& e) { return e.k == k; })
                             : std::lower_bound(entries_.begin(), entries_.end(), Entry{left, k});
        if (it == entries_.end() || it->k != k)
            throw std::logic_error("brick " + std::to_string(k) + " is not where it was put");
        entries_.erase(it);
    }

    // Whether any brick here supports a, by the support test itself.
    bool supports(const Brick& a, const std::vector<Brick>& bricks) const {
        auto test = [&](const Entry& e) {
            return brickfall::supports(bricks[std::size_t(e.k)], a);
        };
        if (irregular_ || !regular(a))
            return std::any_of(entries_.begin(), entries_.end(), test);
        // Whatever b supports a has its Left within a's span widened by the widest brick
        // here; the slack covers rounding the sums to Singles many times over.
        const double slack = 1e-5 * (std::abs(double(a.left)) + 2 * maxWidth_ + a.width) + 1e-3;
        const double lo = a.left - maxWidth_ - slack, hi = double(a.left) + a.width + slack;
        auto it = std::lower_bound(entries_.begin(), entries_.end(), lo,
                                   [](const Entry& e, double v) { return e.left < v; });
        for (; it != entries_.end() && it->left <= hi; ++it)
            if (test(*it))
                return true;
        return false;
    }

private:
    struct Entry {
        Single left;
        Integer k;
        bool operator<(const Entry& o) const { return left != o.left ? left < o.left : k < o.k; }
    };
    std::vector<Entry> entries_;
    double maxWidth_ = 0;
    bool irregular_ = false;
};

// One click's falls, worked out on a copy of the bricks and written back only when every
// position fitted. The support scan looks for visible bricks among 0..brickCount-1 whose
// Top equals nextTop; keeping them by Top, and by Left within a Top, gives the same answer
// as visiting them all, since whether any of them supports the brick does not depend on
// the order of the visit.
class Fall final {
public:
    Fall(const BrickArray& bricks, Integer brickCount) : scanned_(brickCount) {
        const Integer n = bricks.count();
        bricks_.reserve(std::size_t(n));
        for (Integer k = 0; k < n; ++k)
            bricks_.push_back(bricks.brick(k));
        moved_.assign(bricks_.size(), false);
        for (Integer k = 0; k < scanned_ && std::size_t(k) < bricks_.size(); ++k)
            enter(k);
    }

    void hide(Integer k) {
        Brick& b = brick(k);
        leave(k);
        b.visible = rt::kFalse;
    }

    // Steps brick k down by its height until the next step would pass the floor or a
    // visible brick lies under it. Throws rt::OverflowError past the 16-bit positions.
    void fall(Integer k, Single floor) {
        Brick& a = brick(k);
        Integer nextTop = nearestInteger(double(a.height) + a.top);
        for (;;) {
            if (toSingle(double(nextTop) + a.height) > floor || supported(a, nextTop))
                return;
            leave(k);
            a.top = Single(nextTop);
            moved_[std::size_t(k)] = true;
            enter(k);
            const Integer after = nearestInteger(double(nextTop) + a.height);
            if (after <= nextTop)
                return; // a brick of no height would step in place for ever
            nextTop = after;
        }
    }

    void commit(BrickArray& bricks, Integer hidden = -1) const {
        for (std::size_t k = 0; k < bricks_.size(); ++k)
            if (moved_[k])
                bricks.setTop(Integer(k), bricks_[k].top);
        if (hidden >= 0)
            bricks.setVisible(hidden, rt::kFalse);
    }

private:
    Brick& brick(Integer k) {
        if (k < 0 || std::size_t(k) >= bricks_.size())
            throw std::out_of_range("brick " + std::to_string(k) + " is not loaded");
        return bricks_[std::size_t(k)];
    }

    bool supported(const Brick& a, Integer nextTop) {
        const Bucket* bucket = find(nextTop);
        return bucket && bucket->supports(a, bricks_);
    }

    // The bucket of a Top; a fall asks for the same Top brick after brick of a row.
    Bucket* find(Integer top) {
        if (!cached_ || cachedTop_ != top) {
            auto it = byTop_.find(top);
            cachedBucket_ = it == byTop_.end() ? nullptr : &it->second;
            cachedTop_ = top;
            cached_ = true;
        }
        return cachedBucket_;
    }

    // Puts brick k where the scan finds it, if it can ever be a candidate.
    void enter(Integer k) {
        const Brick& b = bricks_[std::size_t(k)];
        if (k >= scanned_ || !rt::isTrue(b.visible))
            return;
        if (auto top = wholeTop(b.top)) {
            Bucket* bucket = find(*top);
            if (!bucket)
                cachedBucket_ = bucket = &byTop_[*top];
            bucket->add(b, k);
        }
    }

    void leave(Integer k) {
        const Brick& b = bricks_[std::size_t(k)];
        if (k >= scanned_ || !rt::isTrue(b.visible))
            return;
        if (auto top = wholeTop(b.top))
            find(*top)->remove(b.left, k);
    }

    Integer scanned_;
    std::vector<Brick> bricks_;
    std::vector<bool> moved_;
    // Node-based, so the bucket pointers stay valid as Tops are added.
    std::unordered_map<Integer, Bucket> byTop_;
    bool cached_ = false;
    Integer cachedTop_ = 0;
    Bucket* cachedBucket_ = nullptr;
};

std::string levels(Integer n) {
    const char* word = n == 1 ? "úroveň" : (n >= 2 && n <= 4) ? "úrovně" : "úrovní";
    return rt::integerToText(n) + " " + word;
}

} // namespace

BrickList::BrickList(Brick zero) {
    bricks_.emplace_back(zero);
}

bool BrickList::isLoaded(Integer k) const {
    return k >= 0 && std::size_t(k) < bricks_.size() && bricks_[std::size_t(k)].has_value();
}

void BrickList::load(Integer k) {
    if (k < 0)
        throw std::out_of_range("negative brick index");
    if (isLoaded(k))
        throw std::invalid_argument("brick " + std::to_string(k) + " is loaded already");
    if (bricks_.size() <= std::size_t(k))
        bricks_.resize(std::size_t(k) + 1);
    Brick copy = *bricks_[0];
    copy.visible = rt::kFalse;
    bricks_[std::size_t(k)] = copy;
    ++count_;
}

void BrickList::unload(Integer k) {
    if (k == 0)
        throw std::invalid_argument("brick 0 is never unloaded");
    at(k);
    bricks_[std::size_t(k)].reset();
    --count_;
    while (!bricks_.back())
        bricks_.pop_back();
}

Brick& BrickList::at(Integer k) {
    return const_cast<Brick&>(static_cast<const BrickList&>(*this).at(k));
}

const Brick& BrickList::at(Integer k) const {
    if (!isLoaded(k))
        throw std::out_of_range("brick " + std::to_string(k) + " is not loaded");
    return *bricks_[std::size_t(k)];
}

std::string tooManyRows(Integer largest) {
    if (largest < 1)
        return std::string(kWindowTooTall);
    return "Umím postavit nejvýše " + levels(largest) + " pyramidy.";
}

std::string outOfRange(Integer largest) {
    if (largest < 1)
        return std::string(kWindowTooTall);
    return "Počet úrovní pyramidy musí být od 1 do " + rt::integerToText(largest) + ".";
}

bool BrickPyramid::rowsFit(Integer rowCount, Single floor) const {
    // brickCount ends at N(N + 1)/2, itself a 16-bit Integer.
    if (rowCount < 1 || long(rowCount) * (rowCount + 1) / 2 > std::numeric_limits<Integer>::max())
        return false;
    const Single w = bricks_.width(0), h = bricks_.height(0);
    try {
        const Single top0 = apexTop(rowCount, h, floor);
        Integer rowLeft = nearestInteger(apexLeft(rowCount, w));
        Integer rowTop = nearestInteger(top0);
        for (Integer r = 2; r <= rowCount; ++r) {
            rowLeft = nextRowLeft(rowLeft, w);
            rowTop = nextRowTop(rowTop, h);
        }
        // A fall starts from the brick's next Top, its bottom edge; the bottom row's is the
        // floor. Were it past 16 bits, the pyramid would stand and refuse almost every click.
        if (rowCount == 1)
            nearestInteger(double(h) + top0);
        else
            nextRowTop(rowTop, h);
    } catch (const rt::OverflowError&) {
        return false;
    }
    return true;
}

Integer BrickPyramid::largestRowCount(Single floor) const {
    // Beyond 255 rows brickCount itself would not fit.
    for (Integer n = 255; n >= 1; --n)
        if (rowsFit(n, floor))
            return n;
    return 0;
}

BuildResult BrickPyramid::buildPyramid(Integer rowCount, Single floor) {
    if (rowCount < 1)
        return BuildResult::TooFewRows;
    // Every position is checked before the first brick changes, so a refusal leaves the
    // old pyramid whole.
    if (!rowsFit(rowCount, floor))
        return BuildResult::TooManyRows;

    bricks_.setVisible(0, rt::kTrue);
    bricks_.setLeft(0, apexLeft(rowCount, bricks_.width(0)));
    bricks_.setTop(0, apexTop(rowCount, bricks_.height(0), floor));
    Integer rowLeft = nearestInteger(bricks_.left(0));
    Integer rowTop = nearestInteger(bricks_.top(0));

    const Integer loaded = bricks_.count();
    for (Integer k = 1; k < loaded; ++k)
        bricks_.unload(k);
    brickCount_ = 1;

    for (Integer r = 2; r <= rowCount; ++r) {
        rowLeft = nextRowLeft(rowLeft, bricks_.width(0));
        rowTop = nextRowTop(rowTop, bricks_.height(0));
        bricks_.load(brickCount_);
        bricks_.setLeft(brickCount_, Single(rowLeft));
        bricks_.setTop(brickCount_, Single(rowTop));
        bricks_.setVisible(brickCount_, rt::kTrue);
        ++brickCount_;
        for (Integer j = 2; j <= r; ++j) {
            bricks_.load(brickCount_);
            // A Single sum, never rounded to the cursor.
            bricks_.setLeft(brickCount_, toSingle(double(bricks_.width(0)) +
                                                  bricks_.left(Integer(brickCount_ - 1))));
            bricks_.setTop(brickCount_, Single(rowTop));
            bricks_.setVisible(brickCount_, rt::kTrue);
            ++brickCount_;
        }
    }
    return BuildResult::Built;
}

std::string BrickPyramid::buildFromText(std::string_view text, const rt::Locale& locale,
                                        Single floor) {
    Integer rows = 0;
    try {
        rows = rt::textToInteger(text, locale);
    } catch (const rt::TypeMismatchError&) {
        return std::string(kNotANumber);
    } catch (const rt::OverflowError&) {
        return outOfRange(largestRowCount(floor));
    }
    switch (buildPyramid(rows, floor)) {
    case BuildResult::Built:
        return {};
    case BuildResult::TooFewRows:
        return std::string(kTooFewRows);
    case BuildResult::TooManyRows:
        break;
    }
    return tooManyRows(largestRowCount(floor));
}

bool BrickPyramid::removeBrick(Integer index, Single floor) {
    Fall fall(bricks_, brickCount_);
    fall.hide(index);
    try {
        for (Integer k = Integer(index - 1); k >= 0; --k)
            fall.fall(k, floor);
    } catch (const rt::OverflowError&) {
        return false;
    }
    fall.commit(bricks_, index);
    return true;
}

bool BrickPyramid::SpadniCihlu(Integer k, Single floor) {
    Fall fall(bricks_, brickCount_);
    try {
        fall.fall(k, floor);
    } catch (const rt::OverflowError&) {
        return false;
    }
    fall.commit(bricks_);
    return true;
}

} // namespace brickfall
