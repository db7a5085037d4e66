/*
 * Ranks an entry by comparing its points with the lowest score first and then upward, moving the
 * beaten rows down on the way. While ranking, a row's score and text are moved together. Both
 * rejections return before a member is written.
 */
#include "score_table.h"

#include "library/conversions.h"
#include "library/errors.h"

namespace tabulka {

void ScoreTable::resetScores() {
    score1_ = kEmptyScore;
    score2_ = kEmptyScore;
    score3_ = kEmptyScore;
}

InsertResult ScoreTable::insertEntry(std::string_view nameText, std::string_view pointsText,
                                     const rt::Locale& locale) {
    if (!rt::isNumeric(pointsText, locale))
        return InsertResult::Refused;
    rt::Integer points = 0;
    try {
        points = rt::nearestInteger(rt::leadingNumber(pointsText));
    } catch (const rt::OverflowError&) {
        return InsertResult::OutOfRange;
    }
    std::string entry = std::string(nameText) + " - " + rt::integerToText(points);

    // Equal points fail each comparison, so the earlier entry keeps its place; the -1 of an empty
    // row lets 0 in.
    if (points <= score3_)
        return InsertResult::NotPlaced;
    if (points <= score2_) {
        rowText3_ = std::move(entry);
        score3_ = points;
        return InsertResult::Place3;
    }
    rowText3_ = rowText2_;
    score3_ = score2_;
    if (points <= score1_) {
        rowText2_ = std::move(entry);
        score2_ = points;
        return InsertResult::Place2;
    }
    rowText2_ = rowText1_;
    score2_ = score1_;
    rowText1_ = std::move(entry);
    score1_ = points;
    return InsertResult::Place1;
}

} // namespace tabulka
