#include "core/LDTextFixture.h"
#include "ludora/core/LDCompletionHandlers.h"
#include "ludora/core/LDServerTimestamp.h"
#include "ludora/core/LDStringAdditions.h"
#include "ludora/core/LDURLAdditions.h"

#include <limits>
#include <vector>

namespace ludora {
namespace {

using LDStringAdditionsTest = test::EnglishTexts;

TEST_F(LDStringAdditionsTest, QuotesTheTrimmedTextInTheLocalesMarks) {
    EXPECT_EQ(_ldQuotedString("  Ann \n"), "\u201CAnn\u201D");
    EXPECT_EQ(_ldQuotedString(" \t\n "), "");
    SysLocale::setCurrent(make<SysLocale>("de_DE"));
    EXPECT_EQ(_ldQuotedString("Ann"), "\u201EAnn\u201C");
}

TEST_F(LDStringAdditionsTest, UpperCasesInTheCurrentLocale) {
    EXPECT_EQ(_ldLocaleSensitiveUppercaseString("izmir"), "IZMIR");
    SysLocale::setCurrent(make<SysLocale>("tr_TR"));
    EXPECT_EQ(_ldLocaleSensitiveUppercaseString("izmir"), "İZMİR");
}

TEST_F(LDStringAdditionsTest, EscapesReservedCharacters) {
    EXPECT_EQ(stringByAddingPercentEscapesIncludingReservedCharacters("a&b=c d"), "a%26b%3Dc%20d");
    EXPECT_EQ(stringByAddingPercentEscapesIncludingReservedCharacters("!*'();:@&=+$,/?#[]%"),
              "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%23%5B%5D%25");
    EXPECT_EQ(stringByAddingPercentEscapesIncludingReservedCharacters("ok-._~"), "ok-._~");
    EXPECT_FALSE(stringByAddingPercentEscapesIncludingReservedCharacters(""));
    EXPECT_NE(_ldUUIDString(), _ldUUIDString());
}

TEST(LDURLAdditionsTest, AddsQueryParametersAsTheyStand) {
    auto plain = *SysURL::parse("https://example.org/page");
    auto queried = *SysURL::parse("https://example.org/page?a=1");
    SysDictionary parameters{{"b", "2"}, {"c", SysValue()}, {"d", 4}};
    EXPECT_EQ(_ldURLByAddingQueryParameters(plain, parameters).absoluteString(), "https://example.org/page?b=2&d=4");
    EXPECT_EQ(_ldURLByAddingQueryParameters(queried, parameters).absoluteString(),
              "https://example.org/page?a=1&b=2&d=4");
    EXPECT_EQ(_ldURLByAddingQueryParameters(plain, std::nullopt), plain);
    // A value that makes no URL leaves the address as it was.
    EXPECT_EQ(_ldURLByAddingQueryParameters(plain, SysDictionary{{"q", "a b"}}), plain);
}

TEST(LDURLAdditionsTest, KnowsSecureSchemesAndReplacesThem) {
    EXPECT_TRUE(_ldIsSecure(*SysURL::parse("https://example.org")));
    EXPECT_FALSE(_ldIsSecure(*SysURL::parse("http://example.org")));
    EXPECT_FALSE(_ldIsSecure(*SysURL::parse("https-not://example.org")));
    EXPECT_EQ(_ldURLByReplacingSchemeWithScheme(*SysURL::parse("http://example.org/x"), "https")->absoluteString(),
              "https://example.org/x");
    EXPECT_FALSE(_ldURLByReplacingSchemeWithScheme(*SysURL::parse("http://example.org/x"), "bad scheme"));
}

TEST(LDServerTimestampTest, CountsWholeMillisecondsSince1970) {
    EXPECT_EQ(_ldServerTimestamp(SysDate{1.0019}), 1001);
    EXPECT_EQ(_ldServerTimestamp(SysDate{-1.0019}), -1001);
    EXPECT_EQ(_ldServerTimestamp(SysDate{1e300}), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(_ldServerTimestamp(SysDate{-1e300}), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(_ldDateFromServerTimestamp(1000), SysDate{1.0});
    EXPECT_FALSE(_ldDateFromServerTimestamp(0));
    EXPECT_FALSE(_ldDateFromServerTimestamp(-5));
    auto now = _ldServerTimestampNow();
    EXPECT_NEAR(static_cast<double>(now) / 1000.0, SysDate::now().secondsSince1970, 5.0);
}

TEST(LDCompletionHandlersTest, ChainsTheSecondHandlerBeforeTheFirst) {
    std::vector<std::string> calls;
    std::function<void(int)> first = [&](int value) {
        calls.push_back("first " + std::to_string(value));
    };
    std::function<void(int)> second = [&](int value) {
        calls.push_back("second " + std::to_string(value));
    };
    std::function<void(int)> none;

    bool queued = false;
    LDQueueCompletionHandler(first, second, &queued)(7);
    EXPECT_TRUE(queued);
    EXPECT_EQ(calls, (std::vector<std::string>{"second 7", "first 7"}));

    calls.clear();
    LDQueueCompletionHandler(none, second, &queued)(1);
    EXPECT_TRUE(queued);
    LDQueueCompletionHandler(first, none, &queued)(2);
    EXPECT_FALSE(queued);
    auto nothing = LDQueueCompletionHandler(none, none, &queued);
    ASSERT_TRUE(nothing);
    nothing(3);
    EXPECT_FALSE(queued);
    EXPECT_EQ(calls, (std::vector<std::string>{"second 1", "first 2"}));
}

TEST(ObRangeTest, TellsWhetherARangeLiesWithinAnother) {
    struct Case {
        ObRange inner, outer;
        bool within;
    } cases[] = {
        {{5, 3}, {5, 3}, true},  {{4, 3}, {5, 10}, false}, {{5, 11}, {5, 10}, false},
        {{6, 0}, {5, 10}, true}, {{15, 0}, {5, 10}, true}, {{0xFFFFFFF0u, 0x20}, {0, 0x10}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObRangeInRange(c.inner, c.outer), c.within) << c.inner.location << "+" << c.inner.length;
}

} // namespace
} // namespace ludora
