/*
 * Checks which player ranges LDMatchRequest accepts and how its fields behave when set and copied.
 * The upper limits are not part of the request: they come from LDPreferences, where a stored value
 * outranks the one set at sign-in. As both outlive a single test, the fixture puts them back after
 * each one.
 */
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysPreferences.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// The validity test takes the limits 4, 16 and 16 for granted without setting them, so a test that
// changes a limit needs this fixture to undo it.
class LDMatchRequestTest : public testing::Test {
protected:
    void TearDown() override {
        auto preferences = LDPreferences::sharedPreferences();
        preferences->setMaxDefaultPlayersP2P(4);
        preferences->setMaxDefaultPlayersHosted(16);
        preferences->setMaxDefaultPlayersTurnBased(16);
        // The stored limit has to go as well. It outranks the sign-in's, so a leftover 3 would
        // make the valid range 2-4 fail whatever was set above.
        SysPreferences::setValue("LDMaxPlayersP2P", std::nullopt, LDPreferencesDomain);
    }
};

Ref<LDMatchRequest> range(std::uint32_t minimum, std::uint32_t maximum) {
    auto request = make<LDMatchRequest>();
    request->setMinPlayers(minimum);
    request->setMaxPlayers(maximum);
    return request;
}

TEST_F(LDMatchRequestTest, ValidityAgainstTheDefaultLimits) {
    // The expected values follow the order peer-to-peer, hosted, turn-based. For 2-5, the 5 is
    // over the peer-to-peer limit of 4 but under 16, which gives false, true, true.
    const struct {
        std::uint32_t minimum, maximum;
        bool peerToPeer, hosted, turnBased;
    } cases[] = {
        {0, 0, false, false, false}, // a fresh request
        {1, 4, false, false, false}, // the minimum must exceed 1
        {2, 4, true, true, true},     {2, 5, false, true, true},
        {3, 2, false, false, false},  {2, 16, false, true, true},
        {2, 17, false, false, false}, {2, 0xFFFFFFFFu, false, false, false}, // unsigned: never wraps into range
    };
    for (const auto& c : cases) {
        auto request = range(c.minimum, c.maximum);
        EXPECT_EQ(request->isValidForHosted(false), c.peerToPeer) << c.minimum << "-" << c.maximum;
        EXPECT_EQ(request->isValidForHosted(true), c.hosted) << c.minimum << "-" << c.maximum;
        EXPECT_EQ(request->isTurnBasedValid(), c.turnBased) << c.minimum << "-" << c.maximum;
    }
    EXPECT_EQ(make<LDMatchRequest>()->playerGroup(), 1u);
}

TEST_F(LDMatchRequestTest, StoredLimitWinsOverTheSignInLimit) {
    auto preferences = LDPreferences::sharedPreferences();
    preferences->setMaxDefaultPlayersP2P(8);
    EXPECT_TRUE(range(2, 6)->isValidForHosted(false)); // the sign-in's limit replaced the default 4
    // The sign-in's 8 is still set, yet the stored 3 decides: 2-6 is refused and 2-3 passes.
    SysPreferences::setValue("LDMaxPlayersP2P", SysValue(3), LDPreferencesDomain);
    EXPECT_FALSE(range(2, 6)->isValidForHosted(false));
    EXPECT_TRUE(range(2, 3)->isValidForHosted(false));
}

TEST_F(LDMatchRequestTest, AttributesAndCopies) {
    auto request = range(2, 4);
    request->setPlayerAttributes(0);
    EXPECT_TRUE(request->attributesSet()); // a mask of 0 is still sent
    request->setPlayerAttributes(0xF0);
    request->setAttributesSet(false);
    EXPECT_FALSE(request->attributesSet());
    EXPECT_EQ(request->playerAttributes(), 0xF0u); // clearing the flag keeps the mask
    request->setAttributesSet(true);
    request->setPlayerGroup(12);
    request->setPlayersToInvite(std::vector<std::string>{"G:1"});

    auto copy = request->copy();
    EXPECT_EQ(copy->minPlayers(), 2u);
    EXPECT_EQ(copy->maxPlayers(), 4u);
    EXPECT_EQ(copy->playerGroup(), 12u);
    EXPECT_EQ(copy->playerAttributes(), 0xF0u);
    EXPECT_TRUE(copy->attributesSet());
    EXPECT_EQ(copy->playersToInvite(), request->playersToInvite());
    // Changing the copy must leave the source alone; the checks on the request below would fail if
    // the two shared their state.
    copy->setPlayerGroup(3);
    copy->setMaxPlayers(8);
    copy->setAttributesSet(false);
    EXPECT_EQ(request->playerGroup(), 12u);
    EXPECT_EQ(request->maxPlayers(), 4u);
    EXPECT_TRUE(request->attributesSet());
}

} // namespace
} // namespace ludora
