// The matchmaker as a unit: which waiting searches form a match, and when.

#include "arenet/ArenetMatchmaker.h"

#include <gtest/gtest.h>

#include <set>

namespace ludora::arenet::test {
namespace {

// Feeds ArenetMatchmaker with searches and a clock of plain numbers, so waiting takes no real
// time. Tests start searches, let matchDue form what is due at a given moment, and then fetch each
// member's answer, which is handed out once. The table test describes searches with this compact
// struct, which searchOf turns into full ones, and compares the groups formed. The fixture tests
// look at the answers themselves, at relays and at how searches end.
struct Searcher {
    std::int64_t account;
    // Searches meet when their groups are equal; 0 is a group like the others.
    std::uint64_t group = 0;
    // How many players the search brings, itself included. A match is measured by the sum of
    // weights and not by the number of searches.
    int weight = 1;
    int least = 2;
    int most = 2;
    // A bit mask: two searches that share a set bit cannot be in one match, while 0 clashes with
    // nothing.
    std::uint32_t roles = 0;
    bool hosted = false;
    // Seconds after the start of the case, for searches that arrive late.
    double startedAt = 0;
};

// Builds a full search. The player identifier comes from the account and the device from the
// index, so two searches of one account are the same player on two devices.
ArenetSearch searchOf(const Searcher& searcher, std::size_t index) {
    ArenetSearch search;
    search.account = searcher.account;
    search.playerID = "G:" + std::to_string(searcher.account);
    search.device = "device-" + std::to_string(index);
    search.bundleID = "org.example.tiles";
    search.group = searcher.group;
    search.serverHosted = searcher.hosted;
    search.weight = searcher.weight;
    search.minPlayers = searcher.least;
    search.maxPlayers = searcher.most;
    search.roles = searcher.roles;
    search.clientData = SysDictionary{{"match-version", 1}};
    return search;
}

// One row of the table: who searches, when the matchmaker is last asked, and which groups should
// exist by then.
struct GroupingCase {
    const char* name;
    std::vector<Searcher> searchers;
    double lookAt; // seconds after the first search started
    /// The searchers (by index) that end up matched, each match a set.
    std::vector<std::set<std::size_t>> matches;
};

TEST(ArenetMatchmaker, GroupsSearchesByGroupPlayersWeightsAndRoles) {
    // How long a match that has its minimum but not its maximum is held open for more players.
    const double wait = ArenetMatchmaker::GatherSeconds;
    // A searcher's values stand in the order account, group, weight, least, most, roles, hosted,
    // startedAt, and those left out keep their defaults: two players at least and at most, in
    // group 0. In the "latest member" row the second search starts at 2 and the look is at wait +
    // 1, so it has waited one second too little and nothing forms, although the first has waited
    // long enough.
    const GroupingCase cases[] = {
        {"two of two meet at once", {{1}, {2}}, 0, {{0, 1}}},
        {"other player groups never meet", {{1, 7}, {2, 8}}, 60, {}},
        {"a hosted search never meets a peer-to-peer one", {{1, 0, 1, 2, 2, 0, true}, {2}}, 60, {}},
        {"a player never meets itself on another device", {{1}, {1}}, 60, {}},
        {"a match that could grow waits", {{1, 0, 1, 2, 4}, {2, 0, 1, 2, 4}}, wait - 0.5, {}},
        {"and then forms with what it has", {{1, 0, 1, 2, 4}, {2, 0, 1, 2, 4}}, wait, {{0, 1}}},
        {"the latest member waits as long", {{1, 0, 1, 2, 4}, {2, 0, 1, 2, 4, 0, false, 2}}, wait + 1, {}},
        {"the smallest maximum fills the match at once", {{1, 0, 1, 2, 4}, {2, 0, 1, 2, 2}}, 0, {{0, 1}}},
        {"three of three", {{1, 0, 1, 3, 3}, {2, 0, 1, 3, 3}, {3, 0, 1, 3, 3}}, 0, {{0, 1, 2}}},
        {"a fourth waits for a match of its own", {{1}, {2}, {3}, {4}}, 0, {{0, 1}, {2, 3}}},
        {"a search brings its own players", {{1, 0, 2, 3, 3}, {2, 0, 1, 3, 3}}, 0, {{0, 1}}},
        {"a search that brings enough waits for more", {{1, 0, 2, 2, 3}}, wait - 0.5, {}},
        {"and then ends with nobody new", {{1, 0, 2, 2, 3}}, wait, {{0}}},
        {"too many players together", {{1, 0, 3, 2, 4}, {2, 0, 2, 2, 4}}, 60, {}},
        {"a minimum nobody reaches", {{1, 0, 1, 3, 3}, {2, 0, 1, 3, 3}}, 60, {}},
        {"a minimum above another's maximum", {{1, 0, 1, 3, 4}, {2, 0, 1, 2, 2}, {3, 0, 1, 2, 2}}, 60, {{1, 2}}},
        {"roles that share a bit", {{1, 0, 1, 2, 2, 0x1}, {2, 0, 1, 2, 2, 0x1}}, 60, {}},
        {"roles apart", {{1, 0, 1, 2, 2, 0x1}, {2, 0, 1, 2, 2, 0x2}}, 0, {{0, 1}}},
        {"a mask of 0 fits anywhere", {{1, 0, 1, 2, 2, 0}, {2, 0, 1, 2, 2, 0xff}}, 0, {{0, 1}}},
        {"a role taken skips to the next",
         {{1, 0, 1, 2, 2, 0x1}, {2, 0, 1, 2, 2, 0x1}, {3, 0, 1, 2, 2, 0x4}},
         0,
         {{0, 2}}},
    };
    for (const GroupingCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A new matchmaker for each row, so that no search is left over to meet those of the next.
        ArenetMatchmaker matchmaker;
        std::vector<std::string> ids;
        std::map<std::string, std::size_t> indexOf;
        std::vector<ArenetMatchedMember> told;
        for (std::size_t i = 0; i < test.searchers.size(); ++i) {
            // Time starts at 1000, and startedAt and lookAt both count from there.
            const double at = 1000 + test.searchers[i].startedAt;
            ids.push_back(matchmaker.start(searchOf(test.searchers[i], i), at));
            indexOf[ids.back()] = i;
            // The matchmaker is asked after every new search, as the service does.
            for (auto& member : matchmaker.matchDue(at))
                told.push_back(member);
        }
        // Adds what has become due by waiting. Matches that were full were already told in the
        // loop above, so both lists together are the outcome.
        for (auto& member : matchmaker.matchDue(1000 + test.lookAt))
            told.push_back(member);
        // Each told member's answer names the others of its match.
        std::set<std::set<std::size_t>> formed;
        for (const ArenetMatchedMember& member : told) {
            std::size_t self = indexOf.at(member.searchID);
            auto state = matchmaker.fetch(member.searchID, member.account, member.device, 1000 + test.lookAt);
            ASSERT_EQ(state.stage, ArenetSearchState::Stage::Matched);
            SysValue answer(state.answer);
            // The answer lists the others and not the member itself, so its own index goes in
            // first. A search that ends with nobody new gives a set of one.
            std::set<std::size_t> match{self};
            // Turns player identifiers back into indexes by building the same "G:" text as
            // searchOf.
            for (const SysValue& entry : *answer["matches"]->array())
                for (std::size_t i = 0; i < test.searchers.size(); ++i)
                    if (*entry["player-id"]->string() == "G:" + std::to_string(test.searchers[i].account))
                        match.insert(i);
            // One more than the entries, for the member itself. A wrong or repeated identifier in
            // the answer would make the set smaller.
            EXPECT_EQ(match.size(), answer["matches"]->array()->size() + 1) << "one entry for each other";
            formed.insert(match);
        }
        std::set<std::set<std::size_t>> expected(test.matches.begin(), test.matches.end());
        EXPECT_EQ(formed, expected);
    }
}

class ArenetMatchmakerAnswers : public testing::Test {
protected:
    // Starts a search for two to three players. The account also serves as the index, so
    // device(account) names the device that searchOf gave it.
    std::string start(std::int64_t account, double now, int weight = 1) {
        Searcher searcher{account};
        searcher.weight = weight;
        searcher.most = 3;
        searcher.least = 2;
        return matchmaker.start(searchOf(searcher, static_cast<std::size_t>(account)), now);
    }
    std::string device(std::int64_t account) { return "device-" + std::to_string(account); }
    ArenetMatchmaker matchmaker;
};

TEST_F(ArenetMatchmakerAnswers, EachMemberLearnsTheOthersUnderOneTokenOnce) {
    // Weights 2 and 1 reach the maximum of 3, so the match forms at time 0 without waiting.
    std::string a = start(1, 0, 2), b = start(2, 0);
    auto told = matchmaker.matchDue(0);
    ASSERT_EQ(told.size(), 2u);
    auto first = matchmaker.fetch(a, 1, device(1), 0);
    auto second = matchmaker.fetch(b, 2, device(2), 0);
    ASSERT_EQ(first.stage, ArenetSearchState::Stage::Matched);
    ASSERT_EQ(second.stage, ArenetSearchState::Stage::Matched);
    SysValue mine(first.answer), theirs(second.answer);
    EXPECT_EQ(*mine["rid"]->string(), a);
    // The token is common to the match, while the ticket checked below differs between members.
    EXPECT_EQ(*mine["session-token"], *theirs["session-token"]);
    EXPECT_EQ(mine["session-token"]->data()->size(), 32u);
    ASSERT_TRUE(mine["ticket"] && mine["ticket"]->data());
    EXPECT_NE(*mine["ticket"], *theirs["ticket"]);
    const SysValue& entry = (*mine["matches"]->array())[0];
    EXPECT_EQ(*entry["player-id"]->string(), "G:2");
    EXPECT_EQ(entry["num-players"]->int64Value(), 1);
    // Each side reads the weight of the other: player 2 came alone, player 1 brought two.
    EXPECT_EQ((*theirs["matches"]->array())[0]["num-players"]->int64Value(), 2);
    EXPECT_EQ((*entry["client-data"])["match-version"]->int64Value(), 1);
    // Handed out once, and only to the device that searched.
    EXPECT_EQ(matchmaker.fetch(a, 1, device(1), 0).stage, ArenetSearchState::Stage::Unknown);
    // Two searches of weight 1 make 2 of at most 3: enough for a match, but it is held open for
    // GatherSeconds.
    std::string c = start(3, 0), d = start(4, 0);
    EXPECT_TRUE(matchmaker.matchDue(0).empty()) << "two of at most three wait for a third";
    EXPECT_EQ(matchmaker.matchDue(ArenetMatchmaker::GatherSeconds).size(), 2u);
    // Asking with another account and device answers Unknown and does not use the answer up, as
    // the rightful fetch that follows shows.
    EXPECT_EQ(matchmaker.fetch(c, 4, device(4), 0).stage, ArenetSearchState::Stage::Unknown);
    EXPECT_EQ(matchmaker.fetch(c, 3, device(3), 0).stage, ArenetSearchState::Stage::Matched);
    // Counts players and not searches: the four searches so far weighed 2 + 1 + 1 + 1 = 5.
    EXPECT_EQ(matchmaker.flowRate("org.example.tiles", std::nullopt, 10), 5);
    EXPECT_EQ(matchmaker.flowRate("org.example.tiles", 0, 10), 5);
    // The count is kept apart by group, and nobody searched in group 9.
    EXPECT_EQ(matchmaker.flowRate("org.example.tiles", 9, 10), 0);
    EXPECT_EQ(matchmaker.flowRate("org.example.tiles", std::nullopt, 100), 0) << "only the last minute counts";
}

TEST_F(ArenetMatchmakerAnswers, RelaysAreMarkedForTwoChangingAddressesAndMembersAreKnownByTheirToken) {
    // Starts a search with the given "nat-type" in its client data. The defaults ask for exactly
    // two players, so two such searches match at once.
    auto withType = [&](std::int64_t account, int natType) {
        ArenetSearch search = searchOf(Searcher{account}, static_cast<std::size_t>(account));
        search.clientData["nat-type"] = natType;
        return matchmaker.start(search, 0);
    };
    struct Case {
        int first, second;
        bool relay;
    };
    // The mark is expected when both types are 2; one such side is not enough, in either position.
    for (Case c : {Case{2, 2, true}, Case{2, 1, false}, Case{0, 2, false}, Case{1, 1, false}}) {
        std::string a = withType(1, c.first), b = withType(2, c.second);
        ASSERT_EQ(matchmaker.matchDue(0).size(), 2u);
        SysValue mine(matchmaker.fetch(a, 1, device(1), 0).answer), theirs(matchmaker.fetch(b, 2, device(2), 0).answer);
        const SysValue& entry = (*mine["matches"]->array())[0];
        // The key is absent when no relay is wanted, so the test is for a null pointer and not for
        // a false value.
        EXPECT_EQ(entry["relay"] != nullptr, c.relay) << c.first << " and " << c.second;
        EXPECT_EQ((*theirs["matches"]->array())[0]["relay"] != nullptr, c.relay) << "the same on both sides";

        // The match is remembered for relay requests: only its members, each as they searched.
        SysData token = *mine["session-token"]->data();
        // The arguments are the token, the game, the asking account and device, and the player it
        // wants to reach. The answer puts the asker first and the other second.
        auto members = matchmaker.membersOf(token, "org.example.tiles", 1, device(1), "G:2");
        ASSERT_TRUE(members);
        EXPECT_EQ(members->first.playerID, "G:1");
        EXPECT_EQ(members->second.device, device(2));
        // The refusals change one thing at a time: the device, the game, a player asking for
        // itself, and an account that is not in the match.
        EXPECT_FALSE(matchmaker.membersOf(token, "org.example.tiles", 1, "another device", "G:2"));
        EXPECT_FALSE(matchmaker.membersOf(token, "org.example.other", 1, device(1), "G:2"));
        EXPECT_FALSE(matchmaker.membersOf(token, "org.example.tiles", 1, device(1), "G:1"));
        EXPECT_FALSE(matchmaker.membersOf(token, "org.example.tiles", 3, device(3), "G:2"));
    }
}

TEST_F(ArenetMatchmakerAnswers, ANewSearchReplacesTheOldAndACancelOrSilenceEndsIt) {
    std::string old = start(1, 0);
    // The same account on the same device, one second later: the first search ends without a
    // cancel.
    std::string replacement = start(1, 1);
    EXPECT_EQ(matchmaker.fetch(old, 1, device(1), 1).stage, ArenetSearchState::Stage::Unknown);
    auto waiting = matchmaker.fetch(replacement, 1, device(1), 1);
    EXPECT_EQ(waiting.stage, ArenetSearchState::Stage::Waiting);
    // A waiting search is told when to ask again, which is after now and no later than the
    // gathering time.
    EXPECT_GT(waiting.askAgainIn, 0);
    EXPECT_LE(waiting.askAgainIn, ArenetMatchmaker::GatherSeconds);

    // A cancel naming another search leaves this one; one naming none ends it.
    EXPECT_FALSE(matchmaker.cancel(1, device(1), "org.example.tiles", std::string("other")));
    EXPECT_TRUE(matchmaker.cancel(1, device(1), "org.example.tiles", std::nullopt));
    EXPECT_FALSE(matchmaker.cancel(1, device(1), "org.example.tiles", std::nullopt)) << "nothing left, still fine";
    start(2, 2);
    // Had the cancelled search remained, the two would have made the minimum of two players by
    // now. Alone, search 2 stays below it and no match forms.
    EXPECT_TRUE(matchmaker.matchDue(2 + ArenetMatchmaker::GatherSeconds).empty()) << "the cancelled search is gone";

    // A search whose device stopped asking has gone, and meets nobody.
    std::string silent = start(5, 10);
    // Starts just after the silent search has gone AbandonedSeconds without a fetch.
    std::string later = start(6, 10 + ArenetMatchmaker::AbandonedSeconds + 1);
    EXPECT_TRUE(matchmaker.matchDue(10 + ArenetMatchmaker::AbandonedSeconds + 1).empty());
    // Unknown and not Waiting: the silent search was dropped altogether and not merely passed over
    // when matching.
    EXPECT_EQ(matchmaker.fetch(silent, 5, device(5), 50).stage, ArenetSearchState::Stage::Unknown);
    EXPECT_EQ(matchmaker.fetch(later, 6, device(6), 50).stage, ArenetSearchState::Stage::Waiting);
}

} // namespace
} // namespace ludora::arenet::test
