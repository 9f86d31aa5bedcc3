/*
 * Pins the results of the text helpers: trimming, case, percent escapes, UTF-8, identifiers,
 * hashes, digests, addresses, locales and dates. Cases are mainly fixed pairs of input and
 * expected output, with locales passed in explicitly where the result depends on them. Two tests
 * touch state shared by the whole process: one sets environment variables, the other switches the
 * current locale and puts the earlier one back.
 */
#include "ludora/host/base/SysDateFormatter.h"
#include "ludora/host/base/SysDigest.h"
#include "ludora/host/base/SysLocale.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysString.h"
#include "ludora/host/base/SysURL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ludora {
namespace {

TEST(SysStringTest, TrimsUnicodeWhiteSpaceAndLineBreaks) {
    EXPECT_EQ(SysStringByTrimmingWhitespaceAndNewlines(" \t\n Ann Lee \r\n"), "Ann Lee");
    // The no-break space, the em space and the line separator lie outside ASCII, so a byte-wise
    // isspace would miss them.
    EXPECT_EQ(SysStringByTrimmingWhitespaceAndNewlines("\u00A0\u2003Zoë\u2028"), "Zoë");
    EXPECT_EQ(SysStringByTrimmingWhitespaceAndNewlines(" \n\t "), "");
    EXPECT_EQ(SysStringByTrimmingWhitespaceAndNewlines("\xFF x"), "\xFF x");
}

TEST(SysStringTest, UpperCasesByTheLocalesRules) {
    // The result can be longer than the input, as one ß becomes SS. Turkish maps i to a dotted
    // capital, which is why the locale is a parameter.
    EXPECT_EQ(SysStringUppercase("straße", SysLocale("de_DE")), "STRASSE");
    EXPECT_EQ(SysStringUppercase("istanbul", SysLocale("tr_TR")), "İSTANBUL");
    EXPECT_EQ(SysStringUppercase("istanbul", SysLocale("en_US")), "ISTANBUL");
}

TEST(SysStringTest, EscapesWhatAURLMayNotHoldAndWhatTheCallerNames) {
    // A percent sign is itself escaped, so text that already holds escapes would be escaped a
    // second time. The slash stays unless the second argument names it.
    EXPECT_EQ(SysStringByAddingPercentEscapes("a b%c/é"), "a%20b%25c/%C3%A9");
    EXPECT_EQ(SysStringByAddingPercentEscapes("a&b=c/d", "&=/"), "a%26b%3Dc%2Fd");
    EXPECT_EQ(SysStringByAddingPercentEscapes("\r\n<>\"", ""), "%0D%0A%3C%3E%22");
}

TEST(SysStringTest, TellsWellFormedUTF8) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The invalid rows each break a different rule. ED A0 80 would decode to U+D800, a surrogate,
    // and F4 90 80 80 to U+110000, one past the last code point. The final row stops after two
    // bytes of a three-byte character. Failures print hex, since such bytes may not be printable.
    for (const Case& c : std::vector<Case>{{"", true},
                                           {"plain", true},
                                           {"Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2", true},
                                           {"\xC3", false},             // cut short
                                           {"\x80", false},             // a stray continuation
                                           {"\xC0\xAF", false},         // overlong
                                           {"\xE0\x80\xAF", false},     // overlong in three bytes
                                           {"\xED\xA0\x80", false},     // a surrogate
                                           {"\xF4\x90\x80\x80", false}, // above U+10FFFF
                                           {"a\xE2\x82", false}})
        EXPECT_EQ(SysStringIsValidUTF8(c.text), c.valid) << SysHexString(c.text.data(), c.text.size());
}

TEST(SysStringTest, RemovesPercentEscapesAndSaysWhatBecomesOfABrokenOne) {
    EXPECT_EQ(SysStringByRemovingPercentEscapes("a%20b%2fc%2F"), "a b/c/");
    EXPECT_EQ(SysStringByRemovingPercentEscapes("100%41"), "100A");
    // By default one broken escape voids the whole result, while keep leaves its characters as
    // they are.
    for (const char* broken : {"%", "a%4", "%zz", "%4g"}) {
        EXPECT_EQ(SysStringByRemovingPercentEscapes(broken), std::nullopt) << broken;
        EXPECT_EQ(SysStringByRemovingPercentEscapes(broken, SysBrokenPercentEscape::keep), broken) << broken;
    }
    // The first percent sign is followed by "%4", which is no escape, so it alone is kept. Reading
    // resumes at the very next character, where %41 becomes A.
    EXPECT_EQ(SysStringByRemovingPercentEscapes("50%%41", SysBrokenPercentEscape::keep), "50%A");
}

TEST(SysStringTest, MakesDistinctVersionFourUUIDs) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string uuid = SysUUIDString();
        ASSERT_EQ(uuid.size(), 36u);
        EXPECT_EQ(uuid[8], '-');
        // Character 14 is the version. Character 19 carries the variant in its top two bits, which
        // must be 10, leaving 8, 9, A or B.
        EXPECT_EQ(uuid[14], '4');
        EXPECT_NE(std::string("89AB").find(uuid[19]), std::string::npos);
        EXPECT_EQ(uuid.find_first_not_of("0123456789ABCDEF-"), std::string::npos);
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(SysStringTest, WritesBytesAsHexAndUUIDs) {
    const std::uint8_t bytes[] = {0x00, 0xAB, 0x0F, 0xFF};
    EXPECT_EQ(SysHexString(bytes, 4), "00AB0FFF");
    EXPECT_EQ(SysHexString(bytes, 4, true), "00ab0fff");
    EXPECT_EQ(SysHexString(bytes, 0), "");

    std::array<std::uint8_t, 16> ones;
    ones.fill(0xFF);
    // With all bits set, the forced ones stand out: the version digit F becomes 4 and the variant
    // digit F, 1111, becomes B, 1011.
    EXPECT_EQ(SysUUIDStringFromRandomBytes(ones), "FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF");
    std::array<std::uint8_t, 16> counting;
    // Multiples of 17 give the bytes 00, 11, 22 up to FF, so a misplaced byte is easy to spot.
    // Byte 6 changes from 66 to 46; byte 8 is 88, already has the right top bits and stays.
    for (std::size_t i = 0; i < counting.size(); ++i)
        counting[i] = static_cast<std::uint8_t>(i * 17);
    EXPECT_EQ(SysUUIDStringFromRandomBytes(counting), "00112233-4455-4677-8899-AABBCCDDEEFF");
}

TEST(SysStringTest, ComparesForPeopleIgnoringCase) {
    // The result is exactly -1, 0 or 1. A plain byte comparison would put "Zoe" before "bob",
    // because capitals have lower codes.
    EXPECT_EQ(SysStringLocalizedCaseInsensitiveCompare("bob", "Bob"), 0);
    EXPECT_EQ(SysStringLocalizedCaseInsensitiveCompare("adam", "Bob"), -1);
    EXPECT_EQ(SysStringLocalizedCaseInsensitiveCompare("Zoe", "bob"), 1);
    EXPECT_EQ(SysStringLocalizedCaseInsensitiveCompare("\u00C9mile", "Fred"), -1) << "an accent does not sort last";
}

// If this fails, the function has changed; adjusting the expected numbers would hide that.
TEST(SysStringTest, TheHashIsFixed) {
    // These values are shared with the service and must never change.
    EXPECT_EQ(SysStringHash(""), 2166136261u);
    EXPECT_EQ(SysStringHash("a"), 0xE40C292Cu);
    EXPECT_EQ(SysStringHash("foobar"), 0xBF9CF968u);
}

TEST(SysURLTest, ParsesWellFormedAddressesOnly) {
    auto url = SysURL::parse("https://example.org/a/b?x=1&y=2#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->query(), "x=1&y=2");
    EXPECT_EQ(url->absoluteString(), "https://example.org/a/b?x=1&y=2#top");
    // An empty query and a missing one are different results. A question mark after the # belongs
    // to the fragment and starts no query.
    EXPECT_EQ(SysURL::parse("http://h/p?")->query(), "");
    EXPECT_FALSE(SysURL::parse("http://h/p")->query());
    EXPECT_FALSE(SysURL::parse("http://h/p#frag?x=1")->query());
    EXPECT_EQ(SysURL::parse("http://h/p?a#frag?x=1")->query(), "a");
    EXPECT_EQ(SysURL::parse("relative/path")->scheme(), "");
    // Raw spaces, control characters, non-ASCII letters and broken escapes are refused rather than
    // repaired, so callers have to escape them first.
    for (const char* bad :
         {"", "http://a b", "http://h/%zz", "http://h/%4", "http://h/\n", "http://h/é", ":x", "http://h/<script>"})
        EXPECT_FALSE(SysURL::parse(bad)) << bad;
}

TEST(SysDigestTest, ComputesThePublishedDigests) {
    auto md5 = SysDigest::md5("abc", 3);
    auto sha1 = SysDigest::sha1("abc", 3);
    ASSERT_TRUE(md5 && sha1);
    EXPECT_EQ(md5->size(), 16u);
    EXPECT_EQ(sha1->size(), 20u);
    // The size and the first byte are enough to tell that the right algorithm ran.
    EXPECT_EQ(md5->bytes[0], 0x90);
    EXPECT_EQ(sha1->bytes[0], 0xA9);
    // A null pointer is accepted together with length 0 and gives the digest of empty input.
    EXPECT_EQ(SysDigest::md5(nullptr, 0)->bytes[0], 0xD4);
}

TEST(SysLocaleTest, CanonicalisesIdentifiers) {
    // Language identifiers join their parts with a hyphen, locale identifiers with an underscore.
    // The encoding suffix is dropped, and "C" names no language, so it gives an empty text.
    EXPECT_EQ(SysLocale::canonicalLanguageIdentifier("de_DE.UTF-8"), "de-DE");
    EXPECT_EQ(SysLocale::canonicalLanguageIdentifier("en"), "en");
    EXPECT_EQ(SysLocale::canonicalLanguageIdentifier("pt-br"), "pt-BR");
    EXPECT_EQ(SysLocale::canonicalLanguageIdentifier("C"), "");
    EXPECT_EQ(SysLocale::canonicalLocaleIdentifier("de-DE"), "de_DE");
    EXPECT_EQ(SysLocale("de_DE").languageCode(), "de");
}

TEST(SysLocaleTest, ReadsPreferredLanguagesFromTheEnvironment) {
    // LANGUAGE is a colon-separated list in order of preference. It is cleared before the next
    // step so that the other variables can decide.
    setenv("LANGUAGE", "de_AT:fr", 1);
    EXPECT_EQ(SysLocale::preferredLanguages(), (std::vector<std::string>{"de-AT", "fr"}));
    unsetenv("LANGUAGE");
    // "C" yields no language, so the search moves on to LANG instead of stopping here. With
    // nothing set at all, the answer is English.
    setenv("LC_ALL", "C", 1);
    setenv("LANG", "it_IT.UTF-8", 1);
    EXPECT_EQ(SysLocale::preferredLanguages(), (std::vector<std::string>{"it-IT"}));
    unsetenv("LC_ALL");
    unsetenv("LANG");
    EXPECT_EQ(SysLocale::preferredLanguages(), (std::vector<std::string>{"en"}));
}

TEST(SysLocaleTest, AnnouncesAChangeOfTheCurrentLocale) {
    auto saved = SysLocale::current();
    int notices = 0;
    auto subscription = SysNotificationCenter::defaultCenter().addObserver(
        SysCurrentLocaleDidChangeNotification, nullptr, [&](const SysNotification&) { ++notices; });
    auto german = make<SysLocale>("de_DE");
    SysLocale::setCurrent(german);
    EXPECT_EQ(SysLocale::current(), german);
    EXPECT_EQ(german->quotationBeginDelimiter(), "„");
    EXPECT_EQ(german->quotationEndDelimiter(), "“");
    // Restoring the locale is a change too, which makes two notices. The checks before it do not
    // abort the test when they fail, so this line is always reached.
    SysLocale::setCurrent(saved);
    EXPECT_EQ(notices, 2);
}

TEST(SysDateFormatterTest, ReadsTheFixedGMTFormatStrictly) {
    SysDateFormatter formatter(make<SysLocale>("en_US_POSIX"));
    // Quoted parts are literal, including the T and the Z. The Z therefore sets no time zone, and
    // the zero offset has to be given separately.
    formatter.setDateFormat("yyyy'-'MM'-'dd'T'HH':'mm':'ss'Z'");
    formatter.setTimeZoneSecondsFromGMT(0);
    auto date = formatter.dateFromString("2011-03-04T05:06:07Z");
    ASSERT_TRUE(date);
    // That is 15037 days of 86400 seconds, plus 18367 seconds for 05:06:07.
    EXPECT_EQ(date->secondsSince1970, 1299215167.0);
    EXPECT_EQ(formatter.stringFromDate(*date), "2011-03-04T05:06:07Z");
    // The whole text has to match: trailing characters are refused, and month 13 does not roll
    // over into the next year.
    for (const char* bad : {"", "2011-03-04", "2011-03-04T05:06:07Zjunk", "2011-13-04T05:06:07Z", "yesterday"})
        EXPECT_FALSE(formatter.dateFromString(bad)) << bad;
}

TEST(SysDateFormatterTest, MakesPatternsFromTemplatesForALocale) {
    // The template only names the wanted fields; the locale settles their order and punctuation.
    // For German the test asks only for a different pattern, so it does not depend on the exact
    // wording of the locale data.
    EXPECT_EQ(SysDateFormatter::dateFormatFromTemplate("MMMdy", SysLocale("en_US")), "MMM d, y");
    EXPECT_NE(SysDateFormatter::dateFormatFromTemplate("MMMdy", SysLocale("de_DE")), "MMM d, y");
}

} // namespace
} // namespace ludora
