/*
 * Checks the words given to a moment as seen from a chosen present: counts of seconds, minutes and
 * hours within a day, a weekday with the time within a week, and a date from then on. Expected
 * weekdays and dates are built at run time from a skeleton and the current locale, so no text is
 * tied to a time zone. Two tests change the current locale, one of them from a second thread.
 */
#include "ludora/core/LDWhenString.h"

#include "core/LDTextFixture.h"
#include "ludora/host/base/SysDateFormatter.h"

#include <atomic>
#include <set>
#include <thread>

namespace ludora {
namespace {

using LDWhenStringTest = test::EnglishTexts;

// Held fixed, in seconds since 1970, so the ages below are exact whenever the test runs.
constexpr double kNow = 1'800'000'000.0;

// Counts are cut, not rounded: 59.9 reads as 59 seconds and 86340 seconds, nearly 24 hours, as 23.
// Below 2 seconds, and in the future, the text is "now".
TEST_F(LDWhenStringTest, RecentTimesReadAsCountsAgo) {
    struct Case {
        double ago;
        const char* text;
    } cases[] = {
        {-3600, "now"},
        {0, "now"},
        {1.5, "now"},
        {2, "2 seconds ago"},
        {59.9, "59 seconds ago"},
        {60, "1 minute ago"},
        {119, "1 minute ago"},
        {120, "2 minutes ago"},
        {300, "5 minutes ago"},
        {3599, "59 minutes ago"},
        {3600, "1 hour ago"},
        {7200, "2 hours ago"},
        {86400 - 60, "23 hours ago"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LDAbsoluteTimeAsWhenStringAt(kNow - c.ago, kNow, 0), c.text) << c.ago;
}

TEST_F(LDWhenStringTest, OlderTimesReadAsWeekdaysAndDates) {
    auto locale = SysLocale::current();
    auto expected = [&](const char* skeleton, double time) {
        SysDateFormatter formatter(locale);
        formatter.setDateFormat(SysDateFormatter::dateFormatFromTemplate(skeleton, *locale));
        return formatter.stringFromDate(SysDate{time});
    };
    double dayAgo = kNow - 86400;
    EXPECT_EQ(LDAbsoluteTimeAsWhenStringAt(dayAgo, kNow, 0), expected("EEEEjmm", dayAgo));
    EXPECT_EQ(LDAbsoluteTimeAsWhenStringAt(dayAgo, kNow, LDWhenStringShortWeekday), expected("EEEjmm", dayAgo));
    // Without a difference here, the short weekday check would prove nothing.
    EXPECT_NE(expected("EEEEjmm", dayAgo), expected("EEEjmm", dayAgo));
    // 604800 is 7 times 86400: exactly a week is already a date, one second less still a weekday.
    double weekAgo = kNow - 604800;
    EXPECT_EQ(LDAbsoluteTimeAsWhenStringAt(weekAgo, kNow, 0), expected("MMMdy", weekAgo));
    EXPECT_EQ(LDAbsoluteTimeAsWhenStringAt(weekAgo + 1, kNow, 0), expected("EEEEjmm", weekAgo + 1));
}

TEST_F(LDWhenStringTest, DatesFollowALocaleChange) {
    double weekAgo = kNow - 30 * 86400;
    std::string english = LDAbsoluteTimeAsWhenStringAt(weekAgo, kNow, 0);
    // The same moment is asked for again, so a format kept from the English call would show.
    SysLocale::setCurrent(make<SysLocale>("de_DE"));
    std::string german = LDAbsoluteTimeAsWhenStringAt(weekAgo, kNow, 0);
    EXPECT_NE(english, german);
    auto locale = SysLocale::current();
    SysDateFormatter formatter(locale);
    formatter.setDateFormat(SysDateFormatter::dateFormatFromTemplate("MMMdy", *locale));
    EXPECT_EQ(german, formatter.stringFromDate(SysDate{weekAgo}));
}

TEST_F(LDWhenStringTest, ALocaleChangeOnAnotherThreadNeverSpoilsADate) {
    double monthAgo = kNow - 30 * 86400;
    auto expected = [&](const char* identifier) {
        auto locale = make<SysLocale>(identifier);
        SysDateFormatter formatter(locale);
        formatter.setDateFormat(SysDateFormatter::dateFormatFromTemplate("MMMdy", *locale));
        return formatter.stringFromDate(SysDate{monthAgo});
    };
    std::set<std::string> allowed{expected("en_US"), expected("de_DE")};
    std::atomic<bool> done{false};
    std::thread changer([&] {
        for (int i = 0; i < 200; ++i)
            SysLocale::setCurrent(make<SysLocale>(i % 2 ? "de_DE" : "en_US"));
        done = true;
    });
    int seen = 0;
    // Goes round at least once, even if the other thread finishes first.
    while (!done || seen == 0) {
        EXPECT_TRUE(allowed.count(LDAbsoluteTimeAsWhenStringAt(monthAgo, kNow, 0)));
        ++seen;
    }
    changer.join();
}

TEST_F(LDWhenStringTest, TheCurrentTimeIsNow) {
    EXPECT_EQ(LDAbsoluteTimeAsWhenString(SysDate::now().secondsSince1970), "now");
    EXPECT_EQ(LDAbsoluteTimeAsWhenString(SysDate::now().secondsSince1970 + 1e6), "now");
}

} // namespace
} // namespace ludora
