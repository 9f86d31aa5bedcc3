/*
 * Tests the behaviour that players share: loading by identifier, equality, names, change notices,
 * friend lists, the friend request alert, recent matches and played games. Loads go through the
 * fixture's daemon, where a test sets an answer by request name and later reads back what was
 * sent; names, equality and photo keys are worked out from the record or the device without a
 * request. Time-dependent tests move SysClock by hand and then turn the main loop, as a due notice
 * is delivered only there. The local player and the screen idiom are shared by the whole process.
 */
#include "players/LDLocalPlayerFixture.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/records/LDGameRecordInternal.h"
#include "ludora/core/records/LDRecentMatchInternal.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/text/SysAttributedString.h"
#include "ludora/look/text/LDStringAttributes.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDGameMatch.h"
#include "ludora/players/LDGameRecord.h"

namespace ludora {
namespace {

using LDPlayerTest = LDLocalPlayerFixture;

// Collects what a players load hands over. The handler keeps a pointer to this object, so the
// object must stay in place until the call has answered; `calls` also shows whether the handler
// ran more than once.
struct PlayersRecord {
    int calls = 0;
    std::optional<std::vector<Ref<LDPlayer>>> players;
    Ref<SysError> error;
    LDPlayer::PlayersHandler handler() {
        return [this](const std::optional<std::vector<Ref<LDPlayer>>>& p, const Ref<SysError>& e) {
            ++calls;
            players = p;
            error = e;
        };
    }
};

/// Answers profile loads with a record for each asked identifier that `known` holds.
LDLocalPlayerFixture::Answer profilesOf(std::set<std::string> known) {
    return [known](const SysDictionary& body) {
        SysArray records;
        // A body without a "player-ids" array gets an empty list. An identifier that is not in
        // `known` gets no record and no error, as from a service that does not know it.
        if (auto found = body.find("player-ids"); found != body.end() && found->second.array())
            for (const auto& identifier : *found->second.array())
                if (identifier.string() && known.count(*identifier.string()))
                    records.emplace_back(playerRecord(*identifier.string(), "alias of " + *identifier.string()));
        return resultAnswer(records);
    };
}

TEST_F(LDPlayerTest, LoadsWithoutARealIdentifierAnswerError17WithoutARequest) {
    // Two inputs with nothing to ask for: no identifiers at all, and placeholders only. Both give
    // InvalidParameter, but the second still gets a list with one entry per position.
    for (const std::vector<std::string>& identifiers :
         {std::vector<std::string>{}, std::vector<std::string>{LDAnonymousPlayerID, LDUnknownPlayerID}}) {
        PlayersRecord loaded;
        LDPlayer::loadPlayersForIdentifiersWithCompletionHandler(identifiers, loaded.handler());
        ASSERT_TRUE(LDRunMainUntil([&] { return loaded.calls == 1; }));
        EXPECT_EQ(loaded.error->code(), static_cast<std::int64_t>(LDErrorCode::InvalidParameter));
        if (identifiers.empty()) {
            EXPECT_FALSE(loaded.players);
        } else {
            ASSERT_TRUE(loaded.players);
            for (const auto& player : *loaded.players)
                EXPECT_EQ(player, LDPlayer::unknownPlayer()) << "placeholders only: every position is unknown";
        }
    }
    // Gives a request sent late the time to reach the daemon before the check that there was none.
    LDRunMainFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(daemon->requests().empty());
}

TEST_F(LDPlayerTest, OnePlayerPerIdentifierInRequestOrderFromOneRequest) {
    answer("ld-get-profile-info", profilesOf({"G:7", "G:1"}));
    auto local = signIn(playerRecord("G:1", "me"));
    // Kept to compare by pointer later. The answer for G:1 carries the alias "alias of G:1", so a
    // load that put its record into the local player would be noticed.
    auto localRecord = local->internal();
    PlayersRecord loaded;
    // Six positions are asked but only three identifiers are sent. G:7 stands twice and is fetched
    // once, G:9 has no record and becomes the unknown player, and G:1 resolves to the local player
    // object itself.
    LDPlayer::loadPlayersForIdentifiersWithPiecesWithCompletionHandler(
        {LDAnonymousPlayerID, "G:7", LDUnknownPlayerID, "G:7", "G:9", "G:1"}, 4, loaded.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return loaded.calls == 1; }));
    EXPECT_EQ(loaded.error, nullptr);
    ASSERT_TRUE(loaded.players);
    const auto& players = *loaded.players;
    ASSERT_EQ(players.size(), 6u);
    EXPECT_EQ(players[0], LDPlayer::anonymousPlayer());
    EXPECT_EQ(players[1]->alias(), "alias of G:7");
    EXPECT_EQ(players[2], LDPlayer::unknownPlayer());
    EXPECT_EQ(players[3], players[1]) << "a repeated identifier gives the same object";
    EXPECT_EQ(players[4], LDPlayer::unknownPlayer()) << "not known to the service";
    EXPECT_EQ(players[5], local);
    EXPECT_EQ(local->internal(), localRecord) << "the local player keeps its own record";

    auto sent = requestsFor("ld-get-profile-info");
    ASSERT_EQ(sent.size(), 1u);
    auto body = bodyOf(sent[0]);
    // The identifiers go out in sorted order, while the result above follows the order of the
    // request.
    EXPECT_EQ(body["player-ids"], SysValue(SysArray{"G:1", "G:7", "G:9"})) << "placeholders and repeats left out";
    // The asked 4 becomes 4+2+1 = 7.
    EXPECT_EQ(body["profilePieces"], SysValue(7u)) << "flag 1 always, flag 2 with flag 4";
}

TEST_F(LDPlayerTest, PhotoKeysFollowTheSizeAndTheDevice) {
    const struct {
        std::int32_t size;
        bool pad;
        const char* key;
    } cases[] = {
        {LDPhotoSizeSmall, false, "list"},
        {LDPhotoSizeList, false, "list"},
        {LDPhotoSizeNormal, false, "large"},
        {LDPhotoSizeLeaderboard, false, "leaderboard"},
        {5, false, "detail"},
        {5, true, "pad-detail"},
        {LDPhotoSizeList, true, "list"},
    };
    // Only size 5 depends on the device, "detail" on a phone and "pad-detail" on a tablet; the
    // last case shows that the list size keeps its key on a tablet.
    for (const auto& c : cases) {
        SysScreen::setUserInterfaceIdiom(c.pad ? SysUserInterfaceIdiom::pad : SysUserInterfaceIdiom::phone);
        EXPECT_EQ(LDPlayer::photoKeyForSize(c.size), c.key) << c.size << (c.pad ? " on a tablet" : "");
    }
    // The idiom is process-wide, so the phone is put back for the tests that run after this one.
    SysScreen::setUserInterfaceIdiom(SysUserInterfaceIdiom::phone);
}

// Aliases play no part: a and b differ in alias and are equal, a and c share one and are not. A
// player without an identifier is not equal even to itself, so a search with isEqual() does not
// find it.
TEST_F(LDPlayerTest, PlayersAreEqualByIdentifierAndNobodyWithoutOne) {
    auto a = make<LDPlayer>(playerRecord("G:1", "a"));
    auto b = make<LDPlayer>(playerRecord("G:1", "b"));
    auto c = make<LDPlayer>(playerRecord("G:2", "a"));
    auto none = make<LDPlayer>();
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqual(*c));
    EXPECT_FALSE(none->isEqual(*none));
    EXPECT_FALSE(none->isEqual(*a));
}

TEST_F(LDPlayerTest, NamesComeFromTheRecordQuotedOrTrimmed) {
    auto record = playerRecord("G:1", "ada");
    auto player = make<LDPlayer>(record);
    EXPECT_EQ(player->displayName(), "\u201Cada\u201D");
    // The first argument asks for the real name and the second for quotes around the alias. The
    // record has no name yet, so the alias is used, here without quotes.
    EXPECT_EQ(player->displayNameWithIdentifiableNameQuoteAlias(true, false), "ada");
    EXPECT_EQ(player->sortName(), "ada");
    // The player holds this same record, so changes to it show in the next call without a reload.
    record->firstName = " Ada ";
    record->lastName = "Lovelace ";
    EXPECT_EQ(player->identifiableNameIncludingSurname(false), " Ada ");
    // " Ada " and "Lovelace " are joined with a space. The outer spaces go, but the two between
    // the names stay: one from the record and one from the joining.
    EXPECT_EQ(player->sortName(), "Ada  Lovelace") << "trimmed at both ends only";
    // With the first argument false, the alias is used although a real name is now there.
    EXPECT_EQ(player->displayNameWithIdentifiableNameQuoteAlias(false, false), "ada");
    EXPECT_EQ(LDPlayer::anonymousPlayer()->displayName(), "Anonymous");
    EXPECT_EQ(LDLocalPlayer::localPlayer()->displayName(), "Me");
}

// An alias is shown in curly quotes and a real name without them, and the string carries the
// matching mark for the place where it is cut.
TEST_F(LDPlayerTest, StyledNamesEndCutAliasesWithTheClosingQuote) {
    auto record = playerRecord("G:1", "ada");
    auto player = make<LDPlayer>(record);
    auto quoted = player->attributedDisplayName();
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->string(), "\u201Cada\u201D");
    const std::string truncation(LDStringAttributeTruncationSymbol);
    // The cut mark for a quoted alias is the ellipsis with the closing quote, so a shortened name
    // still closes its quotes. The real name below has the ellipsis alone.
    EXPECT_EQ(quoted->attributeAtIndex(truncation, 0), SysValue("\u2026\u201D"));
    record->firstName = "Ada ";
    auto named = player->attributedDisplayName();
    EXPECT_EQ(named->string(), "Ada");
    EXPECT_EQ(named->attributeAtIndex(truncation, 0), SysValue("\u2026"));
    EXPECT_EQ(player->attributedDisplayNameWithIdentifiableName(false)->string(), "\u201Cada\u201D");
    // An empty alias gives no string at all, rather than a pair of quotes with nothing between
    // them.
    EXPECT_FALSE(LDPlayer::quotedAliasWithFontForeColorShadowColor("", nullptr, nullptr, nullptr));
    EXPECT_EQ(LDLocalPlayer::localPlayer()->attributedDisplayName()->string(), "Me");
    EXPECT_EQ(LDPlayer::anonymousPlayer()->attributedDisplayName()->string(), "Anonymous");
    EXPECT_FALSE(LDPlayer::unknownPlayer()->attributedDisplayName()) << "no alias, no name";
}

TEST_F(LDPlayerTest, ChangeNoticesOfABurstComeAsOne) {
    auto player = make<LDPlayer>(playerRecord("G:1", "ada"));
    int notices = 0;
    auto watch = SysNotificationCenter::defaultCenter().addObserver(LDPlayerDidChangeNotificationName, player.get(),
                                                                    [&](const SysNotification&) { ++notices; });
    // The posts fall at 0, 0.05 and 0.10 seconds and the clock stops at 0.15. Each post starts the
    // wait anew, so only 0.05 seconds count when the first check is made.
    for (int i = 0; i < 3; ++i) {
        player->postChangeNotification();
        SysClock::advance(SysSeconds(0.05));
        LDRunMainFor(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(notices, 0) << "each call puts the notice off";
    // Now 0.11 seconds have passed since the last post, which is enough for the one notice.
    SysClock::advance(SysSeconds(0.06));
    ASSERT_TRUE(LDRunMainUntil([&] { return notices == 1; }));
    // Turns the loop further to catch a second notice left over from one of the earlier posts.
    LDRunMainFor(std::chrono::milliseconds(150));
    EXPECT_EQ(notices, 1);
}

TEST_F(LDPlayerTest, AFailedFriendLoadClearsTheListAndReportsTheError) {
    answer("ld-get-friend-player-ids", resultAnswer(SysArray{"G:2", "G:3"}));
    signIn(playerRecord("G:1", "me"));
    auto player = make<LDPlayer>(playerRecord("G:5", "eve"));
    int calls = 0;
    player->loadFriendIDsWithCompletionHandler([&](const auto& identifiers, const Ref<SysError>& error) {
        ++calls;
        EXPECT_EQ(identifiers, (std::vector<std::string>{"G:2", "G:3"}));
        EXPECT_EQ(error, nullptr);
    });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls == 1; }));
    EXPECT_EQ(player->friends(), (std::vector<std::string>{"G:2", "G:3"}));
    // The list asked for is that of the player called on, G:5, and not of the signed-in G:1.
    EXPECT_EQ(bodyOf(requestsFor("ld-get-friend-player-ids").back())["player-id"], SysValue("G:5"));

    answer("ld-get-friend-player-ids", resultAnswer({}, userErrorForCodeUnderlyingError(LDErrorCode::Unknown)));
    // Without a handler, the failure is seen through friends(), which loses the list from the
    // first load instead of keeping it.
    player->loadFriendIDsWithCompletionHandler(nullptr);
    ASSERT_TRUE(LDRunMainUntil([&] { return !player->friends(); }));
}

// Three conditions decide: the alert has the friend request tag, the button is Send (index 1, as
// Cancel is 0), and the player is not the local one. Each of the first three dismissals breaks one
// of them.
TEST_F(LDPlayerTest, TheFriendRequestAlertSendsItsMessageToThePlayerOnlyOnSend) {
    signIn(playerRecord("G:1", "me"));
    auto player = make<LDPlayer>(playerRecord("G:5", "eve"));
    auto alertWithTag = [&](int tag) {
        auto alert = make<SysAlertView>("Send a friend request", std::nullopt, player, "Cancel",
                                        std::vector<std::string>{"Send"});
        alert->setTag(tag);
        alert->addTextFieldWithValueLabel("Play with me?", std::nullopt);
        return alert;
    };
    player->alertViewDidDismissWithButtonIndex(alertWithTag(LDPlayerFriendRequestAlertTag), 0); // Cancel
    player->alertViewDidDismissWithButtonIndex(alertWithTag(LDPlayerFriendRequestAlertTag + 1), 1);
    LDLocalPlayer::localPlayer()->alertViewDidDismissWithButtonIndex(alertWithTag(LDPlayerFriendRequestAlertTag), 1);
    player->alertViewDidDismissWithButtonIndex(alertWithTag(LDPlayerFriendRequestAlertTag), 1);
    ASSERT_TRUE(LDRunMainUntil([&] { return !requestsFor("ld-request-friends").empty(); }));
    auto sent = requestsFor("ld-request-friends");
    ASSERT_EQ(sent.size(), 1u) << "the cancel button, another alert and the local player send nothing";
    // The message is the text of the alert's field, and the only recipient is the player that acts
    // as the alert's delegate.
    EXPECT_EQ(bodyOf(sent[0]), (SysDictionary{{"msg", "Play with me?"}, {"player-ids", SysArray{"G:5"}}}));
}

// Nobody is signed in and there is no identifier to ask for; the handler must still run, with
// InvalidPlayer.
TEST_F(LDPlayerTest, AProfileReloadOfAPlayerWithoutIdentifierAnswersError8) {
    LDErrorRecord outcome;
    make<LDPlayer>()->loadProfilePiecesWithCompletionHandler(1, outcome.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return outcome.calls == 1; }));
    EXPECT_EQ(outcome.code(), static_cast<std::int64_t>(LDErrorCode::InvalidPlayer));
}

TEST_F(LDPlayerTest, RecentMatchesAreOfTheLastThirtyDaysWithThisPlayer) {
    signIn(playerRecord("G:1", "me"));
    auto match = LDRecentMatchInternal::internalRepresentation();
    match->playerID = "G:5";
    answer("ld-get-recently-matched", resultAnswer(SysArray{SysValue(match)}));
    auto game = make<LDGame>();
    auto other = make<LDPlayer>(playerRecord("G:5", "eve"));
    int calls = 0;
    // Taken before the call, so that the start of the period can be compared with it.
    const double before = SysDate::now().secondsSince1970;
    other->loadRecentMatchesForGameBlock(game, [&](const auto& matches, const Ref<SysError>& error) {
        ++calls;
        ASSERT_TRUE(matches);
        EXPECT_EQ(matches->at(0)->playerID(), "G:5");
        // The game is compared by pointer: the match carries the very object passed in, since the
        // record was given no game.
        EXPECT_EQ(matches->at(0)->game(), game) << "the asked game, not the record's";
        EXPECT_EQ(error, nullptr);
    });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls == 1; }));
    auto body = bodyOf(requestsFor("ld-get-recently-matched").back());
    EXPECT_EQ(body["count"], SysValue(20u));
    EXPECT_EQ(body["other-player-id"], SysValue("G:5"));
    // The request counts in milliseconds and the test in seconds. The difference should be 30 * 24
    // * 3600 = 2,592,000 seconds, with 5 to spare for the time between the two readings of the
    // clock.
    double since = static_cast<double>(body["since-time"].int64Value()) / 1000;
    EXPECT_NEAR(before - since, 30 * 24 * 3600, 5);
}

TEST_F(LDPlayerTest, PlayedGamesBecomeGameRecordsOfThisPlayerOrNone) {
    signIn(playerRecord("G:1", "me"));
    auto record = LDGameRecordInternal::internalRepresentation();
    // The nested game is set because the bundle identifier is read through it.
    record->game = LDGameInternal::internalRepresentation();
    record->game->bundleIdentifier = "org.example.chess";
    answer("ld-get-games-played-descriptor", resultAnswer(SysArray{SysValue(record)}));
    auto player = make<LDPlayer>(playerRecord("G:5", "eve"));
    int calls = 0;
    player->loadGamesPlayed([&](const auto& records, const Ref<SysError>&) {
        ++calls;
        ASSERT_TRUE(records);
        EXPECT_EQ(records->at(0)->game()->bundleIdentifier(), "org.example.chess");
    });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls == 1; }));
    // The detailed load uses a request name of its own, so the answer set above does not serve it.
    // An empty answer reaches the handler as no list.
    answer("ld-get-games-played-descriptors-with-achievements", resultAnswer(SysArray{}));
    player->loadGamesPlayedDetailsWithCompletionHandler([&](const auto& records, const Ref<SysError>&) {
        ++calls;
        EXPECT_FALSE(records) << "none, not empty, without records";
    });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls == 2; }));
}

} // namespace
} // namespace ludora
