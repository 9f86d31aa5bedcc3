/*
 * Checks the wording of a player's standing, such as "top 5%", and the number formatting beneath
 * it. A rank and a total become a percentage bucket and a top or bottom half, which are then
 * joined with the rank or a formatted score. The expected texts are English, while the last test
 * switches the locale to show which parts follow it.
 */
#include "ludora/core/LDPercentileStrings.h"

#include "core/LDTextFixture.h"
#include "ludora/core/LDNumberFormatting.h"

#include <cmath>

namespace ludora {
namespace {

using LDPercentileStringsTest = test::EnglishTexts;

TEST_F(LDPercentileStringsTest, PutsRanksIntoBucketsOfFive) {
    // Percentages move up to the next step of five: rank 6 of 100 reads 10. The top half ends at
    // 50, and from 51 on the number counts from the bottom. Ranks 96 and 100 both give 10, the
    // answer also used for a zero rank, a zero total and broken records.
    struct Case {
        float rank, total;
        const char* number;
        bool top;
        const char* ranking;
    } cases[] = {
        {1, 100, "5", true, "top 5%"},
        {5, 100, "5", true, "top 5%"},
        {6, 100, "10", true, "top 10%"},
        {50, 100, "50", true, "top 50%"},
        {51, 100, "50", false, "bottom 50%"},
        {80, 100, "25", false, "bottom 25%"},
        {96, 100, "10", false, "bottom 10%"},
        {100, 100, "10", false, "bottom 10%"},
        {0, 100, "10", false, "bottom 10%"},
        {3, 0, "10", false, "bottom 10%"},
        {1, 1, "5", true, "top 5%"},
        // Ranks from a broken record: past the total, too large for a whole number, or no number at all.
        {250, 100, "10", false, "bottom 10%"},
        {4294967296.0f, 100, "10", false, "bottom 10%"},
        {NAN, 100, "10", false, "bottom 10%"},
        {5, NAN, "10", false, "bottom 10%"},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so the check fails if the function leaves
        // it unwritten.
        bool top = !c.top;
        EXPECT_EQ(stringForPercentileWithRankTotalScoresAsPercentileIsTop(c.rank, c.total, false, &top), c.number)
            << c.rank << "/" << c.total;
        EXPECT_EQ(top, c.top) << c.rank << "/" << c.total;
        EXPECT_EQ(stringForPercentileRankingWithRankTotalScores(c.rank, c.total), c.ranking);
    }
    EXPECT_EQ(stringForPercentileWithRankTotalScoresAsPercentileIsTop(6, 100, true), "10%");
}

TEST_F(LDPercentileStringsTest, CombinesRankOrScoreWithTheRanking) {
    // 1,234 of 100,000 is about 1.2 percent, which falls into the first bucket of five.
    EXPECT_EQ(stringForRankAndPercentileWithRankTotalScores(1234, 100000), "#1,234 (top 5%)");
    EXPECT_EQ(stringForScoreAndPercentileWithRankTotalScoresFormattedScore(99, 100, "12 points"),
              "12 points (bottom 10%)");
}

TEST_F(LDPercentileStringsTest, NumbersFollowTheCurrentLocale) {
    EXPECT_EQ(LDFormattedStringFromInteger(1234567), "1234567");
    EXPECT_EQ(LDFormattedStringWithGroupingFromInteger(1234567), "1,234,567");
    EXPECT_EQ(ld_formatIntegerWithGrouping(-4321, true), "-4,321");
    // This number is above 2,147,483,647, so it would come out negative if it passed through a
    // signed 32-bit integer.
    EXPECT_EQ(ld_formatUnsignedIntegerWithGrouping(4000000000u, false), "4000000000");
    EXPECT_EQ(LDFormattedStringFromPercentInteger(25), "25%");

    SysLocale::setCurrent(make<SysLocale>("de_DE"));
    EXPECT_EQ(LDFormattedStringWithGroupingFromInteger(1234567), "1.234.567");
    EXPECT_EQ(LDFormattedStringFromInteger(1234567), "1234567");
    // German puts a no-break space before the percent sign, so an ordinary space would not match.
    EXPECT_EQ(LDFormattedStringFromPercentInteger(25), "25\u00A0%");
}

} // namespace
} // namespace ludora
