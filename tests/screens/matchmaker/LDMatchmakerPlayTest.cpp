// Play, Cancel and the endings of the real-time matchmaker: what the other screens of the match hear,
// what the game is told (and told once), a game that takes no match, the alerts, and the auto-match
// search that a Cancel ends.

#include "screens/matchmaker/LDMatchmakerFixture.h"

#include "ludora/controls/LDMatchmakerNavView.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"

#include <filesystem>

using namespace ludora;
using namespace ludora::test;

namespace {

// Drives Play and Cancel on the inviting screen against a real match whose peers live in the same
// process. The local end connects to ann, and to bob where a third player is needed; the screen
// then takes over that match. Each outcome is read from two sides: the lines the game recorder
// collects and the "sender type" headers in the peers' inboxes, where "G:me 4" is message type 4
// from the local player. Peer delivery and the search run asynchronously, so tests wait or settle
// before reading them. A link has to precede any screen that is to hold the match.
class LDMatchmakerPlayTest : public LDMatchmakerScreensTest {
protected:
    void TearDown() override {
        // The ends are disconnected before the base fixture tears down, so no live connection
        // outlasts what the base set up.
        for (MatchEnd* end : {&me, &ann, &bob})
            end->match->disconnect();
        LDMatchmakerScreensTest::TearDown();
    }
    /// Links the local player's end with ann (and bob), each peer's invite data going to its inbox.
    void link(bool withBob) {
        // The inbox is attached before connecting, so an early message from the local end cannot
        // arrive ahead of its recorder.
        ann.match->setInviteDelegate(annInbox);
        me.connect(ann);
        ann.connect(me);
        // A failed ASSERT in a void helper leaves just the helper; the calling test carries on and
        // will fail further down as well.
        ASSERT_TRUE(me.waitConnected(ann));
        if (withBob) {
            bob.match->setInviteDelegate(bobInbox);
            me.connect(bob);
            bob.connect(me);
            ASSERT_TRUE(me.waitConnected(bob));
        }
    }
    /// An inviting screen for `min` to `max` players holding the linked match, its players seated as ready.
    void showWithMatch(std::uint32_t min, std::uint32_t max) {
        auto made = make<LDMatchmakerViewControllerPrivate>(request(min, max));
        made->addPlayersToMatch(me.match);
        show(made);
        ASSERT_EQ(screen->match(), me.match);
    }
    /// Sends a marker after everything the local end sent so far, and waits for ann to have it.
    void flushToAnn() {
        Ref<SysError> ignored;
        // The count is taken before sending and the wait is for a higher one, so markers left by
        // earlier flushes don't satisfy it. Once the marker is in, a test can claim that some
        // other message was not sent, which a plain wait cannot show.
        const auto before = annInbox->count("G:me 0");
        me.match->sendInviteDataError(word(LDInviteDataMessageTypeNone), &ignored);
        ASSERT_TRUE(mainQueueUntil([&] { return annInbox->count("G:me 0") > before; }));
    }

    MatchEnd me{LDBoardsLocalPlayerID}, ann{"G:ann"}, bob{"G:bob"};
    std::shared_ptr<InviteDataRecorder> annInbox = std::make_shared<InviteDataRecorder>();
    std::shared_ptr<InviteDataRecorder> bobInbox = std::make_shared<InviteDataRecorder>();
};

TEST_F(LDMatchmakerPlayTest, PlayWithEveryRowJoinedHandsTheMatchOverEvenToAGameThatLetsTheScreenGo) {
    link(true);
    showWithMatch(3, 3);
    ASSERT_EQ(slots(), (std::vector<std::string>{"me:8", "ann:8", "bob:8"}));
    // A weak reference lets the test see the screen's destruction without delaying it.
    WeakRef<LDMatchmakerViewControllerPrivate> weak = screen;
    // This runs inside play(), while the match is being handed over. The title is checked first,
    // because the next two steps drop the window's and the test's hold on the screen's navigation.
    game->onFind = [&] {
        EXPECT_EQ(weak.lock()->navView()->titleLabel()->text(), LDLocalizedString("STARTING_GAME"));
        driver.window()->setRootViewController(make<SysViewController>());
        navigation = nullptr;
    };
    // Only the window holds the screen when Play runs: the game's letting go must not pull it away mid-step.
    LDMatchmakerViewControllerPrivate* playing = screen.get();
    screen = nullptr;
    // The raw pointer is good for this one call. The callback gives the screen up, so nothing
    // after it may use the pointer.
    playing->play();
    EXPECT_EQ(game->lines, std::vector<std::string>{"match"});
    EXPECT_EQ(game->found, me.match);
    EXPECT_FALSE(me.match->inviteDelegate()) << "the game owns the match now";
    driver.render();
    EXPECT_TRUE(weak.expired());
    // Both peers still get type 4 although the screen that sent it is gone.
    ASSERT_TRUE(annInbox->waitFor("G:me 4"));
    ASSERT_TRUE(bobInbox->waitFor("G:me 4"));
    // Three rows are joined for a request of three, so there is nobody left to search for.
    EXPECT_EQ(sentCount("ld-request-match"), 0u);
}

TEST_F(LDMatchmakerPlayTest, PlayWithOpenRowsSearchesForThemAndCancelComesBackToInviting) {
    // Searches are held unanswered, so the Cancel below is certain to land while one is running.
    holdingSearches->store(true);
    link(false);
    showWithMatch(2, 4);
    screen->addPlayer();
    screen->addPlayer();
    ASSERT_EQ(slots(), (std::vector<std::string>{"me:8", "ann:8", "-", "-"}));

    screen->play();
    EXPECT_TRUE(screen->velmixMatching());
    EXPECT_FALSE(screen->playButton()->isEnabled());
    ASSERT_TRUE(annInbox->waitFor("G:me 2"));
    ASSERT_TRUE(LDRunMainUntil([&] { return sentCount("ld-request-match") == 1; }));
    for (const auto& sent : daemon->requests())
        if (sent.key() == "ld-request-match") {
            SysDictionary body = LDSentBody(sent);
            // Both bounds follow the rows on screen, not the request: me, ann and two open rows
            // make 4, although the request allowed a minimum of 2.
            EXPECT_EQ(body.at("min-peers"), SysValue(4));
            EXPECT_EQ(body.at("max-peers"), SysValue(4));
        }
    screen->playButton()->sendAction();
    EXPECT_EQ(sentCount("ld-request-match"), 1u) << "Play is off during the search";

    // The first press ends the search and keeps the screen and its match. Peers hear type 3 as the
    // counterpart of the type 2 sent when the search began, and the game hears nothing.
    screen->cancelButtonPressed();
    settle();
    EXPECT_FALSE(screen->velmixMatching());
    EXPECT_TRUE(screen->playButton()->isEnabled());
    EXPECT_EQ(screen->playButton()->title(), LDLocalizedString("PLAY_NOW_BUTTON_TITLE"));
    ASSERT_TRUE(annInbox->waitFor("G:me 3"));
    EXPECT_TRUE(game->lines.empty());

    // With no search running, a press ends the screen. The second press checks that an ended
    // screen doesn't tell the game again.
    screen->cancelButtonPressed();
    screen->cancelButtonPressed();
    EXPECT_EQ(game->lines, std::vector<std::string>{"cancelled"});
    ASSERT_TRUE(annInbox->waitFor("G:me 5"));
    EXPECT_FALSE(screen->match());
}

TEST_F(LDMatchmakerPlayTest, ACancelDuringTheSearchEndsItWithoutASecondWord) {
    holdingSearches->store(true);
    link(false);
    showWithMatch(2, 3);
    screen->addPlayer();
    screen->play();
    ASSERT_TRUE(LDRunMainUntil([&] { return sentCount("ld-request-match") == 1; }));
    // Unlike the Cancel button during a search, cancel() ends search and screen in one step. The
    // search's own cancellation is reported afterwards and must add neither a type 3 to the peers
    // nor another line to the game.
    screen->cancel();
    settle();
    EXPECT_EQ(game->lines, std::vector<std::string>{"cancelled"});
    EXPECT_FALSE(screen->velmixMatching());
    EXPECT_FALSE(LDMatchmaker::sharedMatchmaker()->isMatchingPlayers());
    ASSERT_TRUE(annInbox->waitFor("G:me 5"));
    // The zero count below means something once the marker has come through behind everything sent
    // earlier.
    flushToAnn();
    EXPECT_EQ(annInbox->count("G:me 3"), 0u) << "the search's cancellation found the screen ended";
    EXPECT_EQ(annInbox->count("G:me 5"), 1u);
}

TEST_F(LDMatchmakerPlayTest, AGameThatTakesNoMatchOrPlayersHearsACancellation) {
    // `hosted` picks which callback the game is offered, players or a match; `answers` says
    // whether the game implements it. A null `warning` skips the log check.
    struct Case {
        bool hosted, answers;
        std::vector<std::string> lines;
        const char* warning;
    };
    const Case cases[] = {
        {false,
         false,
         {"cancelled"},
         "<Warning>: matchmakerViewController:didFindMatch: delegate method not implemented"},
        {true,
         false,
         {"cancelled"},
         "<Warning>: matchmakerViewController:didFindPlayers: delegate method not implemented"},
        {true, true, {"players G:me,G:ann,G:bob"}, nullptr},
    };
    link(false);
    for (const Case& c : cases) {
        // The log and the recorder start afresh for each case, so a line or warning from the
        // previous case cannot pass for this one.
        clearLog();
        game = std::make_shared<MatchmakerRecorder>();
        game->answersMatch = game->answersPlayers = c.answers;
        if (c.hosted) {
            // A hosted screen has no linked match here, so its rows are seated by hand. The
            // counters must agree with them: two accepted and none outstanding, plus the local
            // player, fill the request for 3.
            auto made = make<LDMatchmakerViewControllerPrivate>(request(3, 3));
            made->setHosted(true);
            show(made);
            seat(somebody("ann"), LDInviteStatus::ready);
            seat(somebody("bob"), LDInviteStatus::ready);
            screen->setNumberAccepted(2);
            screen->setNumberOfInvitesRemaining(0);
        } else {
            showWithMatch(2, 2);
        }
        screen->play();
        EXPECT_EQ(game->lines, c.lines) << c.hosted;
        if (c.warning) {
            EXPECT_TRUE(logContains(c.warning)) << c.warning;
        }
        EXPECT_TRUE(screen->hasEnded());
        EXPECT_FALSE(screen->match());
    }
    // The peers of the match that nobody took heard done, then cancelled.
    ASSERT_TRUE(annInbox->waitFor("G:me 5"));
    auto heard = annInbox->headers();
    // The whole list is compared, so a search message (type 2 or 3) would fail it too: two joined
    // rows for two players leave nothing to search for.
    EXPECT_EQ(heard, (std::vector<std::string>{"G:me 4", "G:me 5"}));
}

TEST_F(LDMatchmakerPlayTest, PendingInvitationsAskFirstAndAnotherAlertReplacesTheQuestion) {
    showInviting(2, 3);
    // An invited row shows as "ann:2", a ready one as "ann:8". The unanswered invitation is what
    // makes Play ask before going on.
    seat(somebody("ann"), LDInviteStatus::invited);
    screen->setNumberOfInvitesRemaining(1);
    screen->playButton()->sendAction();
    ASSERT_TRUE(screen->alert());
    EXPECT_EQ(screen->alert()->tag(), LDMatchmakerViewControllerPrivate::uninvitePlayersAlert);
    ASSERT_TRUE(driver.pressAlertButton(LDLocalizedString("WAIT_ALERT_BUTTON")));
    settle();
    EXPECT_FALSE(screen->alert());
    EXPECT_EQ(slots(), (std::vector<std::string>{"me:8", "ann:2"}));
    EXPECT_FALSE(screen->hasEnded());

    screen->play();
    // The reference keeps the first alert alive, so it can still be examined after another has
    // taken its place.
    Ref<SysAlertView> question = screen->alert();
    screen->showAlertForTag(LDMatchmakerViewControllerPrivate::inviterDisconnectedAlert);
    settle();
    EXPECT_FALSE(question->isVisible());
    EXPECT_FALSE(question->delegate()) << "replaced without its action";
    EXPECT_EQ(screen->alert()->tag(), LDMatchmakerViewControllerPrivate::inviterDisconnectedAlert);
    EXPECT_EQ(slots(), (std::vector<std::string>{"me:8", "ann:2"}));

    // With push notices off the friend picker gives way to the settings question, which ends nothing.
    screen->setPushStatus(2);
    screen->showFriendPicker();
    ASSERT_EQ(screen->alert()->tag(), LDMatchmakerViewControllerPrivate::noPushAlertTag);
    ASSERT_TRUE(driver.pressAlertButton(LDLocalizedString("SETTINGS_BUTTON")));
    settle();
    EXPECT_EQ(sentCount("LDShowNotificationSettingsRequest"), 1u);
    EXPECT_FALSE(screen->hasEnded());
    // The screen is still on top, so the friend picker was not pushed.
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(LDMatchmakerPlayTest, TheCancelItemAndAnUnplayableRequestEndTheScreenOnce) {
    showInviting(2, 2);
    Ref<SysBarButtonItem> cancelItem = screen->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(cancelItem);
    EXPECT_TRUE(cancelItem->isSystemItem());
    cancelItem->sendAction();
    // The second tap checks that an ended screen reports nothing more.
    cancelItem->sendAction();
    EXPECT_EQ(game->lines, std::vector<std::string>{"cancelled"});

    // On display, an unplayable request ends the screen with error 13 and restricted multiplayer games with
    // error 10; the request is judged first.
    const auto facts = SysDeviceFolder() / "device.json";
    struct Case {
        // Unsigned 32-bit fields hold 4000000000 as it stands; a signed 32-bit type would turn it
        // into -294967296.
        std::uint32_t min, max;
        bool restricted;
        const char* line;
    };
    for (const Case& c : {Case{4000000000u, 4000000000u, false, "error 13"}, Case{2, 2, true, "error 10"},
                          Case{4000000000u, 4000000000u, true, "error 13"}}) {
        // The restriction has to be on disk before the screen is shown, since the verdict comes on
        // display. In the third case both faults are present and error 13 wins, which fixes the
        // order of the checks.
        if (c.restricted) {
            ASSERT_TRUE(SysJSON::writeFile(
                facts, SysDictionary{{"restrictions", SysDictionary{{"multiplayer", SysValue(2)}}}}));
        }
        game->lines.clear();
        showInviting(c.min, c.max);
        EXPECT_EQ(game->lines, std::vector<std::string>{c.line}) << c.min << (c.restricted ? " restricted" : "");
        std::error_code ignored;
        // Removing the file keeps the restriction from leaking into the next case. The error_code
        // overload doesn't throw, which suits the first case, where no file was written.
        std::filesystem::remove(facts, ignored);
    }
}

// Pictures of the auto-match look and of the question before Play, in the build folder, for people to look at.
TEST_F(LDMatchmakerPlayTest, TheSearchAndTheQuestionDraw) {
    std::filesystem::path folder = std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "matchmaker";
    std::filesystem::create_directories(folder);
    holdingSearches->store(true);
    showInviting(2, 4);
    seat(somebody("ann"), LDInviteStatus::ready);
    screen->setNumberAccepted(1);
    screen->setNumberOfInvitesRemaining(2);
    screen->addPlayer();
    // Ann is ready and the added row is open, so this Play starts a search, and the hold keeps it
    // on screen for the picture.
    screen->play();
    settle();
    EXPECT_TRUE(driver.savePNG(folder / "play-finding-players.png"));
    // The search has to end before the second Play. Bob's invited row then makes that Play bring
    // up the question instead.
    screen->cancelButtonPressed();
    settle();
    seat(somebody("bob"), LDInviteStatus::invited);
    screen->setNumberOfInvitesRemaining(1);
    screen->play();
    settle();
    // The check is that the picture was written; its contents are not compared with anything.
    EXPECT_TRUE(driver.savePNG(folder / "play-pending-question.png"));
}

} // namespace
