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

// One click's falls, worked out on a copy of the bricks and written back only when every
// position fitted. A support scan visits the visible bricks among 0..brickCount-1 whose Top
// equals nextTop: they are kept in one bucket per Top, and whether any of them supports the
// falling brick does not depend on the order of the visit.
class Fall final {
public:
    Fall(const BrickArray& bricks, Integer brickCount) : scanned_(brickCount) {
        for (Integer k = 0; k < bricks.count(); ++k) {
            bricks_.push_back(bricks.brick(k));
            enter(k);
        }
    }

    void hide(Integer k) {
        Brick& b = bricks_.at(std::size_t(k));
        leave(k);
        b.visible = rt::kFalse;
    }

    // Steps brick k down by its height until the next step would pass the floor or a
    // visible brick lies under it. Throws rt::OverflowError past the 16-bit positions.
    void fall(Integer k, Single floor) {
        Brick& a = bricks_.at(std::size_t(k));
        Integer nextTop = nearestInteger(double(a.height) + a.top);
        while (toSingle(double(nextTop) + a.height) <= floor && !supported(a, nextTop)) {
            leave(k);
            a.top = Single(nextTop);
            enter(k);
            moved_.push_back(k);
            const Integer after = nearestInteger(double(nextTop) + a.height);
            if (after <= nextTop)
                return; // a brick of no height would step in place for ever
            nextTop = after;
        }
    }

    void commit(BrickArray& bricks) const {
        for (Integer k : moved_)
            bricks.setTop(k, bricks_[std::size_t(k)].top);
    }

private:
    bool supported(const Brick& a, Integer nextTop) const {
        const auto bucket = byTop_.find(Single(nextTop));
        return bucket != byTop_.end() &&
               std::any_of(bucket->second.begin(), bucket->second.end(),
                           [&](Integer b) { return supports(bricks_[std::size_t(b)], a); });
    }

    std::vector<Integer>* bucketOf(Integer k) {
        const Brick& b = bricks_[std::size_t(k)];
        return k < scanned_ && rt::isTrue(b.visible) ? &byTop_[b.top] : nullptr;
    }
    void enter(Integer k) {
        if (auto* bucket = bucketOf(k))
            bucket->push_back(k);
    }
    void leave(Integer k) {
        if (auto* bucket = bucketOf(k))
            std::erase(*bucket, k);
    }

    Integer scanned_;
    std::vector<Brick> bricks_;
    std::vector<Integer> moved_;
    std::unordered_map<Single, std::vector<Integer>> byTop_;
};

std::string levels(Integer n) {
    const char* word = n == 1 ? "úroveň" : (n >= 2 && n <= 4) ? "úrovně" : "úrovní";
    return rt::integerToText(n) + " " + word;
}

} // namespace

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
    fall.commit(bricks_);
    bricks_.setVisible(index, rt::kFalse);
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
