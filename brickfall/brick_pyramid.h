#pragma once
// The brick pyramid's rules: building a pyramid of rows on the floor, and a click that
// hides one brick and lets the bricks with lower indices fall. They work on BrickArray, so
// they run over the form's control array as well as over a plain list of records.
#include "library/locale.h"
#include "library/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brickfall {

using rt::Boolean;
using rt::Integer;
using rt::Single;

// One brick as the rules see it: geometry in twips and visibility.
struct Brick {
    Single left = 0, top = 0, width = 0, height = 0;
    Boolean visible = rt::kFalse;
    bool operator==(const Brick&) const = default;
};

// What the pyramid needs of its host: bricks by 16-bit index, geometry in twips. Element 0
// always exists; a loaded element is a hidden copy of element 0's position and size.
class BrickArray {
public:
    virtual ~BrickArray() = default;
    virtual Integer count() const = 0;
    virtual void load(Integer k) = 0;
    virtual void unload(Integer k) = 0;
    virtual Single left(Integer k) const = 0;
    virtual void setLeft(Integer k, Single value) = 0;
    virtual Single top(Integer k) const = 0;
    virtual void setTop(Integer k, Single value) = 0;
    virtual Single width(Integer k) const = 0;
    virtual Single height(Integer k) const = 0;
    virtual Boolean visible(Integer k) const = 0;
    virtual void setVisible(Integer k, Boolean value) = 0;

    // Brick k's five values at once, for a host that can read them in one go.
    virtual Brick brick(Integer k) const {
        return {left(k), top(k), width(k), height(k), visible(k)};
    }
};

// BrickArray over plain records, for running the rules without a window.
class BrickList final : public BrickArray {
public:
    explicit BrickList(Brick zero) : bricks_{zero} {}

    Integer count() const override { return count_; }
    void load(Integer k) override;
    void unload(Integer k) override;
    Single left(Integer k) const override { return at(k).left; }
    void setLeft(Integer k, Single value) override { at(k).left = value; }
    Single top(Integer k) const override { return at(k).top; }
    void setTop(Integer k, Single value) override { at(k).top = value; }
    Single width(Integer k) const override { return at(k).width; }
    Single height(Integer k) const override { return at(k).height; }
    Boolean visible(Integer k) const override { return at(k).visible; }
    void setVisible(Integer k, Boolean value) override { at(k).visible = value; }
    Brick brick(Integer k) const override { return at(k); }

    bool isLoaded(Integer k) const;
    const Brick& operator[](Integer k) const { return at(k); }

private:
    Brick& at(Integer k) { return const_cast<Brick&>(std::as_const(*this).at(k)); }
    const Brick& at(Integer k) const;

    std::vector<std::optional<Brick>> bricks_;
    Integer count_ = 1;
};

// The refusals the program shows.
inline constexpr std::string_view kTooFewRows = "Umim stavet nejmene jednen radek.";
inline constexpr std::string_view kNotANumber =
    "Počet úrovní pyramidy zadejte číslem, například 3.";
inline constexpr std::string_view kWindowTooTall =
    "Okno je příliš vysoké, cihly se do něj nevejdou. Zmenšete ho, prosím.";
// "Umím postavit nejvýše 73 úrovní." for the largest count that fits.
std::string tooManyRows(Integer largest);
// "Počet úrovní pyramidy musí být od 1 do 73." for a number beyond 16 bits.
std::string outOfRange(Integer largest);

enum class BuildResult { Built, TooFewRows, TooManyRows };

class BrickPyramid final {
public:
    explicit BrickPyramid(BrickArray& bricks) : bricks_(bricks) {}

    // Throws the old pyramid away and stacks rowCount rows on the floor. Refuses, changing
    // nothing, a count below one or one whose positions do not fit the 16-bit row cursors,
    // the bottom row's next Top (the floor, where a fall ends) among them.
    BuildResult buildPyramid(Integer rowCount, Single floor);
    // The most rows whose positions fit over this floor with element 0's size; 0 for none.
    Integer largestRowCount(Single floor) const;
    // The Zobraz button: reads the typed count and builds. The text to show when refused,
    // "" when built.
    std::string buildFromText(std::string_view text, const rt::Locale& locale, Single floor);

    // Hides brick index, then lets bricks index - 1 down to 0 fall, in that order. False,
    // with nothing changed, when a fall would take a brick past the 16-bit positions.
    bool removeBrick(Integer index, Single floor);
    // Lets brick k fall as far as it can; false, unmoved, past the 16-bit positions.
    bool SpadniCihlu(Integer k, Single floor);

    // The number of bricks built, which is also the next free index.
    Integer brickCount() const { return brickCount_; }

private:
    bool rowsFit(Integer rowCount, Single floor) const;

    BrickArray& bricks_;
    Integer brickCount_ = 0;
};

} // namespace brickfall
