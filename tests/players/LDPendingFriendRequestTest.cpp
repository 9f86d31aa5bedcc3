/*
 * Checks how a pending friend request takes its fields from the short keys of a push dictionary,
 * and how a URL query is split into such a dictionary. A missing or wrongly typed value leaves its
 * field unset instead of failing the whole request.
 */
#include "ludora/players/LDPendingFriendRequest.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

TEST(LDPendingFriendRequest, ThePushFillsTheFieldsByKey) {
    // With both "ri" and "r" present, "ri" wins and "rk" is passed over: the kind is PlayerID
    // although "rk" says email.
    LDPendingFriendRequest both(SysDictionary{{"ri", "G:1"}, {"r", "a@example.org"}, {"rk", "email"}});
    EXPECT_EQ(both.recipient, "G:1");
    EXPECT_EQ(both.recipientKind, LDPendingFriendRequestRecipientKind::PlayerID);
    const struct {
        const char* kind;
        LDPendingFriendRequestRecipientKind expected;
    } kinds[] = {{"facebook", LDPendingFriendRequestRecipientKind::Facebook},
                 {"email", LDPendingFriendRequestRecipientKind::Email},
                 {"other", LDPendingFriendRequestRecipientKind::PlayerID}};
    // Without "ri", the kind comes from "rk"; a word it does not know falls back to PlayerID.
    for (const auto& c : kinds)
        EXPECT_EQ(LDPendingFriendRequest(SysDictionary{{"r", "x"}, {"rk", c.kind}}).recipientKind, c.expected)
            << c.kind;

    // The badge follows the presence of "rc", not its value: a count of "0", read from a string,
    // still badges, while the dictionary without "rc" does not.
    LDPendingFriendRequest counted(SysDictionary{{"rc", "0"}, {"pb", 1}, {"oi", "G:2"}, {"om", "hi"}});
    EXPECT_TRUE(counted.shouldBadge);
    EXPECT_EQ(counted.friendRequestCount, 0u);
    EXPECT_TRUE(counted.quelboAccount);
    EXPECT_EQ(counted.originator, "G:2");
    LDPendingFriendRequest plain(SysDictionary{});
    EXPECT_FALSE(plain.shouldBadge);
    EXPECT_FALSE(plain.quelboAccount);
}

TEST(LDPendingFriendRequest, AValueOfTheWrongKindCountsAsMissing) {
    LDPendingFriendRequest request(SysDictionary{{"ri", 42},
                                                 {"r", SysArray{"x"}},
                                                 {"om", SysDictionary{{"a", 1}}},
                                                 {"h", SysData::fromString("bytes")},
                                                 {"rc", SysArray{}},
                                                 {"pb", SysArray{}}});
    EXPECT_FALSE(request.recipient);
    EXPECT_FALSE(request.message);
    EXPECT_FALSE(request.handle);
    EXPECT_FALSE(request.shouldBadge);
    EXPECT_FALSE(request.quelboAccount);
    // An array under "rc" is no count, so the number stays 0 and, as checked above, there is no
    // badge.
    EXPECT_NE(request.description().find("count:0"), std::string::npos);
}

TEST(LDPendingFriendRequest, AURLQueryDecodesItsPairs) {
    auto request = LDPendingFriendRequest::createWithURLQuery(std::string("ri=a%20b&om=1+1&junk&rc=3"));
    EXPECT_EQ(request->recipient, "a b");
    EXPECT_EQ(request->message, "1+1") << "a plus sign stays";
    EXPECT_EQ(request->friendRequestCount, 3u);
    EXPECT_TRUE(request->shouldBadge);

    auto pairs = LDPendingFriendRequest::pushDictionaryForQuery(std::string("a=&b=1=2&c=%zz&d=%FF&a=x"));
    ASSERT_TRUE(pairs);
    // The later a=x replaces the empty value from "a=", which on its own is a valid pair, as the
    // next check shows.
    EXPECT_EQ(*pairs, (SysDictionary{{"a", "x"}})) << "two equals signs, bad escapes and bad UTF-8 are skipped";
    EXPECT_EQ(LDPendingFriendRequest::pushDictionaryForQuery(std::string("a=")), (SysDictionary{{"a", ""}}));
    // Text without one usable pair gives no dictionary, not an empty one. createWithURLQuery()
    // still returns a request in such a case, with its fields unset.
    for (const char* empty : {"", "&&", "junk"})
        EXPECT_FALSE(LDPendingFriendRequest::pushDictionaryForQuery(std::string(empty))) << empty;
    EXPECT_FALSE(LDPendingFriendRequest::pushDictionaryForQuery(std::nullopt));
    EXPECT_FALSE(LDPendingFriendRequest::createWithURLQuery(std::nullopt)->recipient);
}

} // namespace
} // namespace ludora
