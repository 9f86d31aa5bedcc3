// The messages between the matchmaker screens of one match and the match's connection events: what an
// invited screen takes from its inviter (and from nobody else), the caps on what a peer may ask, the
// rows that connecting and leaving players move, and calls of the match that come after an ending.

#include "screens/matchmaker/LDMatchmakerFixture.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/tables/LDTableView.h"

#include <thread>

using namespace ludora;
using namespace ludora::test;

namespace {

// One dictionary of a status list. Nothing is checked here, so a test can put in an empty playerID
// or any number as the status.
SysDictionary entry(const std::string& playerID, const std::string& alias, std::int32_t status) {
    return {{LDPlayerIDKey, playerID}, {LDAliasKey, alias}, {LDInviteStatusKey, status}};
}

/// Message 1 with the entries as they stand.
SysData statusList(SysArray entries) {
    // The header stands first and the binary property list follows without a gap. The entries must
    // be values a property list can carry, since the encoded body is used straight away.
    SysData data = LDInviteDataMessage::headerOnly(LDInviteDataMessageTypePlayerStatus);
    auto body = SysPropertyList::dataFromValue(SysValue(SysDictionary{{LDInvolvedPlayersKey, std::move(entries)}}),
                                               SysPropertyList::Format::Binary);
    data.bytes.insert(data.bytes.end(), body->bytes.begin(), body->bytes.end());
    return data;
}

using LDMatchmakerStatusTest = LDMatchmakerScreensTest;

TEST_F(LDMatchmakerStatusTest, AnInvitedScreenMergesTheInvitersListAndNobodyElses) {
    showInvited();
    // slots() gives one "name:status" string per row, in row order. The inviter stands first at 7
    // (connecting) and the local player second at 8 (ready).
    ASSERT_EQ(slots(), (std::vector<std::string>{"ann:7", "me:8"}));

    // Entries that are no dictionary or name no player are skipped: the shared placeholder keeps its status.
    // The list is merged once its players are loaded, which ends on the main queue after a hop through a
    // worker: the test waits for the rows, not for the request queue to empty.
    receive(statusList({entry("G:ann", "ann", 8), entry("G:me", "Me", 7), entry("G:bob", "bob", 2), entry("", "", 8),
                        SysValue("junk")}),
            "G:ann");
    // The inviter's word holds for every row, even the local player's own, which falls from 8 to 7
    // here. Players already in the rows keep their places, and bob, new to the screen, goes to the
    // end.
    ASSERT_TRUE(mainQueueUntil([&] {
        return slots() == std::vector<std::string>{"ann:8", "me:7", "bob:2"};
    })) << testing::PrintToString(slots());
    // The entry with the empty identifier carried status 8. Had it been matched to the
    // placeholder, every empty slot would now read as ready.
    EXPECT_EQ(screen->emptyPlayer()->inviteStatus(), 0);
    EXPECT_TRUE(mainQueueUntil([&] { return screen->ranks() != nullptr; })) << "the new row's rank was asked for";
    settle();
    // The table is counted apart from the list of players: a merge that changed the list without
    // the table would leave the two out of step.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(LDMatchmakerViewControllerPrivate::slotSection), 3u);

    // Another invitee in the rows cannot rewrite them.
    receive(statusList({entry("G:bob", "bob", 8)}), "G:bob");
    settle();
    EXPECT_EQ(slots(), (std::vector<std::string>{"ann:8", "me:7", "bob:2"}));

    // A row that the inviter no longer lists goes.
    receive(statusList({entry("G:ann", "ann", 8), entry("G:me", "Me", 8)}), "G:ann");
    ASSERT_TRUE(mainQueueUntil([&] {
        return slots() == std::vector<std::string>{"ann:8", "me:8"};
    })) << testing::PrintToString(slots());
    settle();
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(LDMatchmakerViewControllerPrivate::slotSection), 2u);
}

TEST_F(LDMatchmakerStatusTest, FindMoreAndItsCancellationFollowTheInviterWithinTheMatchSize) {
    showInvited();
    // With ann and the local player this makes three rows, the number that the sizes below start
    // from.
    seat(somebody("bob"), LDInviteStatus::invited);
    const auto cap = LDPreferences::sharedPreferences()->maxPlayersP2P();
    ASSERT_GE(cap, 3u);

    receive(withCount(LDInviteDataMessageTypeFindMorePlayers, cap), "G:bob");
    EXPECT_EQ(screen->invitedFriends().size(), 3u) << "only the inviter asks for more players";
    EXPECT_FALSE(screen->velmixMatching());

    // The count is far above any cap and does not fit a signed 32-bit integer either. It has to be
    // cut to the cap: with a cap of 4, the three rows would gain one placeholder.
    receive(withCount(LDInviteDataMessageTypeFindMorePlayers, 4000000000u), "G:ann");
    EXPECT_EQ(screen->invitedFriends().size(), cap) << "no more rows than a match can have";
    EXPECT_EQ(screen->invitedFriends().back(), screen->emptyPlayer());
    EXPECT_TRUE(screen->velmixMatching());

    // The cancellation takes out the placeholder rows and keeps the players, bob included,
    // although he is only invited. The screen's matching state ends with it.
    receive(word(LDInviteDataMessageTypeFindMoreCancelled), "G:ann");
    EXPECT_EQ(slots(), (std::vector<std::string>{"ann:7", "me:8", "bob:2"}));
    EXPECT_FALSE(screen->velmixMatching());

    // The count is the size wanted for the match, not a number of rows to add. 1 is below the
    // three rows there are, so none is added and none is taken away.
    receive(withCount(LDInviteDataMessageTypeFindMorePlayers, 1), "G:ann");
    EXPECT_EQ(screen->invitedFriends().size(), 3u);
    EXPECT_TRUE(screen->velmixMatching()) << "too small a count adds no row but still finds players";
}

// Two searches are told apart here. The screen's velmixMatching() is on because the inviter said
// so, while the shared matchmaker runs a search that the game started. Taking the screen down may
// end the first but must not cancel the second, which is not the screen's.
TEST_F(LDMatchmakerStatusTest, AnInvitedScreenGoneDuringItsInvitersSearchLeavesTheGamesSearchAlone) {
    showInvited();
    receive(withCount(LDInviteDataMessageTypeFindMorePlayers, 3), "G:ann");
    ASSERT_TRUE(screen->velmixMatching());

    // The game searches by itself while it still holds the screen, then lets the screen go.
    holdingSearches->store(true);
    // Shared and captured by value: the handler may run after the test body has returned, when a
    // local flag would be gone.
    auto answered = std::make_shared<bool>(false);
    LDMatchmaker::sharedMatchmaker()->findMatchForRequestWithCompletionHandler(
        request(2, 2), [answered](const Ref<LDMatch>&, const Ref<SysError>&) { *answered = true; });
    // The request has to be out before the screen goes, so that the teardown meets a search that
    // is really under way.
    ASSERT_TRUE(LDRunMainUntil([&] { return sentCount("ld-request-match") == 1; }));
    ASSERT_TRUE(LDMatchmaker::sharedMatchmaker()->isMatchingPlayers());
    // The window's root, the navigation controller and the fixture's own reference are given up in
    // turn, and drain() lets queued work that still holds the screen run out. The weak reference
    // then proves that the screen was destroyed, without which the last checks would say nothing.
    WeakRef<LDMatchmakerViewControllerPrivate> gone = screen;
    driver.window()->setRootViewController(nullptr);
    navigation = nullptr;
    screen = nullptr;
    drain();
    ASSERT_FALSE(gone.lock());
    EXPECT_TRUE(LDMatchmaker::sharedMatchmaker()->isMatchingPlayers());
    EXPECT_FALSE(*answered);
}

TEST_F(LDMatchmakerStatusTest, ShortStrangeAndUnknownPacketsAreDropped) {
    showInvited();
    clearLog();
    // Three bytes, one short of a 32-bit header, and from the inviter, so that the length alone
    // can be the reason to drop it.
    receive(SysData(std::vector<std::uint8_t>{4, 0, 0}), "G:ann");
    // From the inviter this message would end the screen with a match. G:zed has no row and the
    // empty name is nobody, so hasEnded() would show it if either were taken.
    receive(word(LDInviteDataMessageTypeDone), "G:zed");
    receive(word(LDInviteDataMessageTypeDone), "");
    EXPECT_FALSE(logContains("header")) << "dropped before anything is logged";
    EXPECT_TRUE(game->lines.empty());
    EXPECT_FALSE(screen->hasEnded());

    // Both headers come from the inviter and pass the check of the sender, so it is the header
    // that stops them. The log is cleared on each pass, so that the line found belongs to this
    // header.
    for (std::int32_t header : {7, -1}) {
        clearLog();
        receive(word(header), "G:ann");
        EXPECT_TRUE(logContains("unknown header")) << header;
    }
    EXPECT_FALSE(screen->hasEnded());
    // The placeholder's identifier names no sender either: empty slots are in every inviting screen's rows.
    showInviting(2, 4);
    receive(withCount(LDInviteDataMessageTypeComboMatched, 1), "");
    EXPECT_FALSE(screen->alert());
}

TEST_F(LDMatchmakerStatusTest, TheInvitersCancellationAndDepartureEndTheInvitedScreenOnce) {
    showInvited();
    seat(somebody("bob"), LDInviteStatus::ready);
    // Another invitee's cancellation is that invitee leaving.
    receive(word(LDInviteDataMessageTypeCancelled), "G:bob");
    EXPECT_EQ(slots(), (std::vector<std::string>{"ann:7", "me:8", "bob:9"}));
    EXPECT_FALSE(screen->alert());

    receive(word(LDInviteDataMessageTypeCancelled), "G:ann");
    EXPECT_EQ(slots().front(), "ann:9");
    ASSERT_TRUE(screen->alert());
    // The tag tells the endings apart: a cancelled invitation here, a lost connection in the
    // second half.
    EXPECT_EQ(screen->alert()->tag(), LDMatchmakerViewControllerPrivate::inviteCancelledAlert);
    EXPECT_EQ(screen->alert()->title(), SysFormat(LDLocalizedString("GAME_INVITE_CANCELLED_ALERT_HEADER_ALIAS_FORMAT"),
                                                  somebody("ann")->displayName().value_or("")));
    ASSERT_TRUE(driver.pressAlertButton(LDLocalizedString("OK_BUTTON")));
    settle();
    EXPECT_EQ(game->lines, std::vector<std::string>{"cancelled"});
    screen->cancel();
    EXPECT_EQ(game->lines, std::vector<std::string>{"cancelled"}) << "an ended screen reports nothing more";

    // The inviter's link going down: alert 103, and the same single cancellation.
    MatchEnd me(LDBoardsLocalPlayerID);
    // The recorder is used again, so the first half's "cancelled" has to go or it would count
    // towards the second.
    game->lines.clear();
    showInvited();
    // The screen and the match are made to point at each other, as the end of the test checks that
    // both links are cut.
    screen->setMatch(me.match);
    me.match->setInviteDelegate(screen);
    // The event comes in on a thread of its own and the screen has to carry its work over to the
    // main queue. The join comes first, so that this work is already queued when drain() runs it.
    std::thread([&] { screen->matchPlayerDidChangeState(me.match, "G:ann", LDMatchPlayerStateDisconnected); }).join();
    drain();
    EXPECT_EQ(slots().front(), "ann:9");
    ASSERT_TRUE(screen->alert());
    EXPECT_EQ(screen->alert()->tag(), LDMatchmakerViewControllerPrivate::inviterDisconnectedAlert);
    ASSERT_TRUE(driver.pressAlertButton(LDLocalizedString("OK_BUTTON")));
    settle();
    EXPECT_EQ(game->lines, std::vector<std::string>{"cancelled"});
    EXPECT_FALSE(screen->match());
    EXPECT_FALSE(me.match->inviteDelegate());
}

TEST_F(LDMatchmakerStatusTest, AListStillLoadingWhenTheInviterCancelsLeavesTheCancellationShown) {
    MatchEnd me(LDBoardsLocalPlayerID);
    showInvited();
    screen->setMatch(me.match);
    me.match->setInviteDelegate(screen);
    // The inviter's list is read, and its cancellation arrives before the list's players are loaded.
    receive(statusList({entry("G:ann", "ann", 8), entry("G:me", "Me", 8), entry("G:bob", "bob", 2)}), "G:ann");
    receive(word(LDInviteDataMessageTypeCancelled), "G:ann");
    ASSERT_TRUE(mainQueueUntil([&] { return slots().size() == 3; })) << "the list is merged";
    // The list says 8 for ann, but her cancellation had already put her at 9, and a list merged
    // later must not bring her back. The other rows follow the list as usual.
    EXPECT_EQ(slots(), (std::vector<std::string>{"ann:9", "me:8", "bob:2"})) << "the inviter stays gone";

    // Then the link to the inviter goes down: the cancellation stays the one alert.
    std::thread([&] { screen->matchPlayerDidChangeState(me.match, "G:ann", LDMatchPlayerStateDisconnected); }).join();
    drain();
    ASSERT_TRUE(screen->alert());
    // On its own the lost link would show inviterDisconnectedAlert. The first ending stands, so
    // there is one alert to answer and one "cancelled" for the game.
    EXPECT_EQ(screen->alert()->tag(), LDMatchmakerViewControllerPrivate::inviteCancelledAlert);
    ASSERT_TRUE(driver.pressAlertButton(LDLocalizedString("OK_BUTTON")));
    settle();
    EXPECT_EQ(game->lines, std::vector<std::string>{"cancelled"});
}

// Two match ends are joined for real, so that what the screen sends can be read in ann's inbox,
// while the connection events are handed to the screen by the test. The inbox notes each message
// as sender and header: "G:me 1" is a status list from the local player.
TEST_F(LDMatchmakerStatusTest, ConnectionEventsMoveRowsAndTheJoinedHearTheList) {
    MatchEnd me(LDBoardsLocalPlayerID), ann("G:ann");
    auto inbox = std::make_shared<InviteDataRecorder>();
    // The recorder is in place before the two ends connect, so that it misses nothing.
    ann.match->setInviteDelegate(inbox);
    me.connect(ann);
    ann.connect(me);
    ASSERT_TRUE(me.waitConnected(ann));
    ASSERT_TRUE(ann.waitConnected(me));

    showInviting(2, 4);
    auto annRow = somebody("ann"), bob = somebody("bob");
    seat(annRow, LDInviteStatus::connecting);
    seat(bob, LDInviteStatus::invited);
    screen->setNumberOfInvitesRemaining(1);
    screen->setMatch(me.match);
    me.match->setInviteDelegate(screen);
    // Hands the screen one connection event from another thread and returns once the main queue
    // has dealt with it, so the rows can be compared straight after.
    auto event = [&](const std::string& player, LDMatchPlayerState state) {
        std::thread([&] { screen->matchPlayerDidChangeState(me.match, player, state); }).join();
        drain();
    };

    screen->sendStatusUpdate(); // nobody has joined: nothing goes out
    event("G:ann", LDMatchPlayerStateConnected);
    EXPECT_EQ(slots(), (std::vector<std::string>{"me:8", "ann:8", "bob:2"}));
    EXPECT_EQ(screen->numberAccepted(), 1);
    EXPECT_TRUE(screen->playButton()->isEnabled());
    ASSERT_TRUE(inbox->waitFor("G:me 1"));
    Ref<SysError> ignored;
    // A marker sent behind the list. Once it has arrived, whatever was sent before it has arrived
    // too, so the count of lists is final and not merely early.
    me.match->sendInviteDataError(word(LDInviteDataMessageTypeNone), &ignored);
    ASSERT_TRUE(inbox->waitFor("G:me 0"));
    EXPECT_EQ(inbox->count("G:me 1"), 1u) << "the list went once, when ann joined";

    event("G:bob", LDMatchPlayerStateDisconnected);
    EXPECT_EQ(bob->inviteStatus(), 2) << "an invited player has no link to lose";

    // During the auto-match a connection leaves Play off.
    screen->setupForVelmixMatchmaking();
    auto cat = somebody("cat");
    seat(cat, LDInviteStatus::connecting);
    // Cat becomes ready like ann before her, yet Play stays off, and it stays off when she leaves
    // again.
    event("G:cat", LDMatchPlayerStateConnected);
    EXPECT_EQ(cat->inviteStatus(), 8);
    EXPECT_FALSE(screen->playButton()->isEnabled());
    event("G:cat", LDMatchPlayerStateDisconnected);
    EXPECT_FALSE(screen->playButton()->isEnabled());
    // The auto-match is ended first, so that ann's departure is judged in the ordinary state of
    // the screen.
    screen->matchmakingDidCancel();

    // Read just before the event, since the steps above may have changed it. A player who leaves
    // gives one invitation back.
    const auto remaining = screen->numberOfInvitesRemaining();
    event("G:ann", LDMatchPlayerStateDisconnected);
    EXPECT_EQ(annRow->inviteStatus(), 9);
    EXPECT_EQ(screen->numberAccepted(), 0);
    EXPECT_EQ(screen->numberOfInvitesRemaining(), remaining + 1);
    // The row stays at 9 for a while before its slot is emptied. The clock is moved by hand, just
    // past the limit, instead of waiting.
    driver.advance(3.1);
    EXPECT_EQ(screen->indexOfPlayer(annRow), -1) << "the slot emptied after 3 s";

    // A device that this screen did not invite.
    event("G:zed", LDMatchPlayerStateConnected);
    ASSERT_TRUE(screen->alert());
    EXPECT_EQ(screen->alert()->tag(), LDMatchmakerViewControllerPrivate::unexpectedConnectionAlert);
    ASSERT_TRUE(driver.pressAlertButton(LDLocalizedString("OK_BUTTON")));
    settle();
    EXPECT_EQ(game->lines, std::vector<std::string>{"error 18"});
    EXPECT_FALSE(me.match->inviteDelegate());
    // The marker again: its second arrival, after the one sent earlier, proves that no message 5
    // is still on its way.
    me.match->sendInviteDataError(word(LDInviteDataMessageTypeNone), &ignored);
    ASSERT_TRUE(test::mainQueueUntil([&] { return inbox->count("G:me 0") == 2; }));
    EXPECT_EQ(inbox->count("G:me 5"), 0u) << "the match was let go before the cleanup";
    ann.match->disconnect();
    me.match->disconnect();
}

TEST_F(LDMatchmakerStatusTest, MatchCallsThatArriveAfterAnEndingDoNothing) {
    MatchEnd me(LDBoardsLocalPlayerID);
    showInvited();
    screen->setMatch(me.match);
    me.match->setInviteDelegate(screen);
    // The match's calls come first but can do no more than queue their work, because the main
    // thread is held by the join. cancel() then runs ahead of that queue, so drain() brings the
    // message and the failure to a screen that has ended. A drain() before the cancel would hand
    // the game its match instead.
    std::thread([&] {
        screen->matchDidReceiveDataFromPlayer(me.match, word(LDInviteDataMessageTypeDone), "G:ann");
        screen->matchDidFailWithError(me.match, userErrorForCodeUnderlyingError(LDErrorCode::Unknown));
    }).join();
    screen->cancel();
    drain();
    settle();
    EXPECT_EQ(game->lines, std::vector<std::string>{"cancelled"}) << "no match and no error after the cancel";
    EXPECT_FALSE(game->found);
}

} // namespace

namespace {

TEST_F(LDMatchmakerStatusTest, TheInvitersDoneOrComboHandsAnInvitedScreenItsMatch) {
    struct Case {
        SysData message;
        const char* from;
        std::vector<std::string> lines;
    };
    // Bob is ready and has a row, and his two messages still change nothing; the same two from ann
    // hand over the match.
    const Case cases[] = {
        {LDMatchmakerStatusTest::withCount(LDInviteDataMessageTypeComboMatched, 1), "G:bob", {}},
        {LDMatchmakerStatusTest::word(LDInviteDataMessageTypeDone), "G:bob", {}},
        {LDMatchmakerStatusTest::withCount(LDInviteDataMessageTypeComboMatched, 1), "G:ann", {"match"}},
        {LDMatchmakerStatusTest::word(LDInviteDataMessageTypeDone), "G:ann", {"match"}},
    };
    for (const Case& c : cases) {
        MatchEnd me(LDBoardsLocalPlayerID);
        // A new recorder before the screen is shown, so that no case sees the lines of the one
        // before.
        game = std::make_shared<MatchmakerRecorder>();
        showInvited();
        seat(somebody("bob"), LDInviteStatus::ready);
        screen->setMatch(me.match);
        me.match->setInviteDelegate(screen);
        std::thread([&] { screen->matchDidReceiveDataFromPlayer(me.match, c.message, c.from); }).join();
        drain();
        EXPECT_EQ(game->lines, c.lines) << c.from;
        if (!c.lines.empty()) {
            // The game gets the very match the screen held. The screen has let it go and is no
            // longer its invite delegate, so it has no hold on the match that the game now plays.
            EXPECT_EQ(game->found, me.match);
            EXPECT_FALSE(screen->match());
            EXPECT_FALSE(me.match->inviteDelegate());
        }
    }
}

} // namespace
