// The shipped strings table must give every text the library shows; a raw key on screen is a fault.
#include "core/LDTextFixture.h"
#include "ludora/core/LDErrors.h"
#include "ludora/core/LDPercentileStrings.h"
#include "ludora/core/LDWhenString.h"
#include "ludora/host/base/SysDate.h"

namespace ludora {
namespace {

using LDShippedTextsTest = test::EnglishTexts;

TEST_F(LDShippedTextsTest, ErrorsTimesAndRankingsComeFromTheTable) {
    double now = SysDate::now().secondsSince1970;
    EXPECT_EQ(LDAbsoluteTimeAsWhenString(now - 5 * 60 - 10), "5 minutes ago");
    EXPECT_EQ(stringForPercentileRankingWithRankTotalScores(6, 100), "top 10%");
    auto error = userErrorForCodeUnderlyingError(LDErrorCode::NotAuthenticated);
    EXPECT_EQ(error->localizedDescription(),
              "The requested operation could not be completed because no player is signed in.");
}

TEST_F(LDShippedTextsTest, NoLanguageShowsARawKey) {
    for (const char* language : {"en", "de"}) {
        SysLocale::setPreferredLanguages({language});
        double now = SysDate::now().secondsSince1970;
        std::vector<std::string> texts{
            LDAbsoluteTimeAsWhenString(now),
            LDAbsoluteTimeAsWhenString(now - 10),
            LDAbsoluteTimeAsWhenString(now - 60),
            LDAbsoluteTimeAsWhenString(now - 600),
            LDAbsoluteTimeAsWhenString(now - 3600),
            LDAbsoluteTimeAsWhenString(now - 7200),
            stringForRankAndPercentileWithRankTotalScores(2, 10),
            stringForScoreAndPercentileWithRankTotalScoresFormattedScore(9, 10, "100"),
        };
        for (std::int64_t code = 0; code <= 19; ++code)
            texts.push_back(userErrorForCodeUnderlyingError(code)->localizedDescription());
        for (const auto& text : texts) {
            EXPECT_FALSE(text.empty()) << language;
            EXPECT_EQ(text.find("_"), std::string::npos) << language << ": " << text;
            EXPECT_EQ(text.find("%@"), std::string::npos) << language << ": " << text;
        }
    }
}

} // namespace
} // namespace ludora
