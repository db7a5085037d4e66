#pragma once
// The table of the three best scores since the program started, and the rule that ranks a
// new entry into it.
#include "library/locale.h"
#include "library/types.h"

#include <string>
#include <string_view>

namespace tabulka {

enum class InsertResult {
    Refused,    // the points text is no number
    OutOfRange, // a number whose nearest Integer a 16-bit score cannot hold
    NotPlaced,  // too few points for the table
    Place1,
    Place2,
    Place3,
};

class ScoreTable final {
public:
    static constexpr rt::Integer kEmptyScore = -1;
    static constexpr const char* kEmptyRow = "nikdo";

    // Empties the three scores; the row texts stay as they are shown.
    void resetScores();

    // Ranks the entry: the numeric test reads pointsText in the locale, while the points
    // counted are its leading number with "." as the decimal point, to the nearest Integer.
    // Nothing changes unless the entry is placed.
    InsertResult insertEntry(std::string_view nameText, std::string_view pointsText,
                             const rt::Locale& locale);

    rt::Integer score1() const { return score1_; }
    rt::Integer score2() const { return score2_; }
    rt::Integer score3() const { return score3_; }
    const std::string& rowText1() const { return rowText1_; }
    const std::string& rowText2() const { return rowText2_; }
    const std::string& rowText3() const { return rowText3_; }

private:
    rt::Integer score1_ = kEmptyScore;
    rt::Integer score2_ = kEmptyScore;
    rt::Integer score3_ = kEmptyScore;
    std::string rowText1_ = kEmptyRow;
    std::string rowText2_ = kEmptyRow;
    std::string rowText3_ = kEmptyRow;
};

} // namespace tabulka
