/*
 * Drives the peer picker as a player, a game and other devices would: tests show it, tap buttons
 * by their text, and check the panel reached and what the game and the devices heard. Ordinary
 * invitations run between real sessions, while collisions and odd failures are fed straight into
 * the session delegate methods of body(). Panels change later than the call that causes it, so
 * tests wait with reaches() or until(), or run the main queue before checking that nothing moved.
 * settle() lets a dismissal end, except where overlapping it is the point.
 */
#include "LDPeerPickerFixture.h"

#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysTimer.h"
#include "ludora/players/LDExceptions.h"
#include "ludora/screens/peerpicker/LDAlertView.h"
#include "ludora/screens/peerpicker/LDPeerPickerTrace.h"

using namespace ludora;
using namespace ludora::test;

namespace {

// The domain matters as much as the code: LDSessionInProgressError from this domain starts a wait,
// while a failure from a foreign domain, tried in a later test, ends in the lost-connection panel.
Ref<SysError> sessionError(LDSessionErrorCode code) {
    return SysError::make(LDSSessionErrorDomain, code);
}

} // namespace

// Masks 2 and 0 both open on the search, so an empty mask behaves like nearby play alone; 3 and 6
// open on the chooser. Online by itself must make show() throw.
TEST_F(PickerFixture, TheMaskChoosesTheFirstPanelAndOnlineAloneIsRefused) {
    struct Case {
        std::uint32_t mask;
        LDPeerPickerState first;
    };
    for (Case c : {Case{2, LDPeerPickerStateNoPeers}, Case{3, LDPeerPickerStateConnectionChooser},
                   Case{0, LDPeerPickerStateNoPeers}, Case{6, LDPeerPickerStateConnectionChooser}}) {
        picker->setConnectionTypesMask(c.mask);
        picker->show();
        EXPECT_TRUE(reaches(c.first)) << c.mask;
        EXPECT_TRUE(picker->isVisible());
        picker->dismiss();
        settle();
        EXPECT_FALSE(picker->isVisible()) << c.mask;
    }
    picker->setConnectionTypesMask(LDPeerPickerConnectionTypeOnline);
    try {
        picker->show();
        ADD_FAILURE() << "online play alone was accepted";
    } catch (const SysException& e) {
        EXPECT_EQ(e.name(), LDInvalidArgumentException);
        EXPECT_EQ(e.reason(), "A LDPeerPickerController must support LDPeerPickerConnectionTypeNearby at a minimum.");
    }
}

// Tries three answers from the game: no session, so the picker makes its own; a peer-mode session,
// which is used as it is; and a search-mode session, which show() refuses.
TEST_F(PickerFixture, EveryShowingAsksForASessionAndAWrongModeIsRefused) {
    game->givesSession = false;
    picker->show();
    ASSERT_TRUE(reaches(LDPeerPickerStateNoPeers));
    Ref<LDSession> made = body()->currentSession();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->sessionMode(), LDSessionModePeer);
    EXPECT_FALSE(made->wifiEnabled());
    EXPECT_TRUE(made->isAvailable());
    EXPECT_EQ(made->privateDelegate(), std::static_pointer_cast<LDSessionPrivateDelegate>(body()));
    // Its own map handed back leaves the session reporting to the picker.
    body()->setSessionMap(body()->sessionMap());
    EXPECT_EQ(made->privateDelegate(), std::static_pointer_cast<LDSessionPrivateDelegate>(body()));

    // Changing the mask while shown waits for the next showing; so does showing again.
    picker->setConnectionTypesMask(3);
    picker->show();
    // Mask 3 would open on the chooser, so still being on the search shows that neither the new
    // mask nor the second show() touched the showing already up.
    EXPECT_EQ(state(), LDPeerPickerStateNoPeers);
    picker->dismiss();
    settle();
    EXPECT_FALSE(made->isAvailable());
    EXPECT_FALSE(made->privateDelegate());

    game->givesSession = true;
    picker->setConnectionTypesMask(2);
    picker->show();
    ASSERT_TRUE(reaches(LDPeerPickerStateNoPeers));
    EXPECT_EQ(body()->currentSession(), game->session);
    // Two showings have begun so far, one without a game session and this one, hence two requests.
    // The show() made while the picker was up adds none.
    EXPECT_EQ(std::count(game->calls.begin(), game->calls.end(), "session 2"), 2);
    picker->dismiss();
    settle();

    game->mode = LDSessionModeSearch;
    try {
        picker->show();
        ADD_FAILURE() << "a search-mode session was accepted";
    } catch (const SysException& e) {
        EXPECT_EQ(e.name(), LDInvalidArgumentException);
        EXPECT_NE(e.reason().find("A vaild LDSession object with a LDSessionModePeer mode must be supplied"),
                  std::string::npos);
        EXPECT_NE(e.reason().find("with session mode: 1"), std::string::npos);
    }
    // The refusal leaves the picker able to show once the game gives a peer session.
    game->mode = LDSessionModePeer;
    picker->show();
    EXPECT_TRUE(reaches(LDPeerPickerStateNoPeers));
}

// For each status the panel is left by the button that works there: Cancel on the request panel,
// OK on the error panels. Either way the game must hear a cancel.
TEST_F(PickerFixture, TheRadioStatusChoosesItsPanelAndCancelLeaves) {
    struct Case {
        std::int32_t status;
        LDPeerPickerState state;
        std::optional<std::string> title;
    };
    for (const Case& c :
         {Case{LDBluetoothStatusOff, LDPeerPickerStateRequestBluetooth, "Would you like to turn on Bluetooth?"},
          Case{LDBluetoothStatusRadioError, LDPeerPickerStateBluetoothError, "Bluetooth Communication Error"},
          Case{9, LDPeerPickerStateBluetoothError, "Not supported on this\nCorvo."}}) {
        // Cleared on each pass, since a cancel left from the previous status would satisfy the
        // check at the end.
        game->calls.clear();
        LDBluetoothSupport::setBluetoothStatus(c.status);
        picker->show();
        ASSERT_TRUE(reaches(c.state)) << c.status;
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(body()->bluetoothStatus(), c.status);
        if (c.state == LDPeerPickerStateRequestBluetooth) {
            // OK does nothing.
            ASSERT_TRUE(tap("OK"));
            driver.runMainQueue();
            EXPECT_EQ(state(), c.state);
            ASSERT_TRUE(tap("Cancel"));
        } else {
            ASSERT_TRUE(tap("OK"));
        }
        settle();
        EXPECT_TRUE(game->heard("cancel")) << c.status;
        EXPECT_FALSE(picker->isVisible());
    }

    // The unsupported panel names the device's own model.
    std::filesystem::path facts = SysDeviceFolder() / "device.json";
    ASSERT_TRUE(SysJSON::writeFile(facts, SysValue(SysDictionary{{"model", SysValue("Minno")}})));
    picker->show();
    ASSERT_TRUE(reaches(LDPeerPickerStateBluetoothError));
    EXPECT_EQ(title(), "Not supported on this\nMinno.");
    std::filesystem::remove(facts);
    ASSERT_TRUE(tap("OK"));
    settle();

    // No status yet: no panel, until the check runs again with the radio ready.
    LDBluetoothSupport::setBluetoothStatus(LDBluetoothStatusNoPanel);
    picker->show();
    // There is no panel to wait for, so the queue is run and the state must still be unknown, with
    // the intended panel kept in pendingState().
    driver.runMainQueue();
    EXPECT_EQ(state(), LDPeerPickerStateUnknown);
    EXPECT_EQ(body()->pendingState(), LDPeerPickerStatePeerChooser);
    LDBluetoothSupport::setBluetoothStatus(LDBluetoothStatusReady);
    // Updating again with the remembered state repeats the radio check. The peer chooser is asked
    // for, yet the search panel appears, because no peer has been found.
    body()->_updatePicker(body()->pendingState());
    EXPECT_TRUE(reaches(LDPeerPickerStateNoPeers));
}

TEST_F(PickerFixture, APeerThatComesMovesTheSearchToTheListAndOneThatGoesLeavesIt) {
    picker->show();
    ASSERT_TRUE(reaches(LDPeerPickerStateNoPeers));
    EXPECT_TRUE(body()->noPeersView()->activityIndicator()->isAnimating());
    EXPECT_EQ(title(), "Looking for other Slateas, Corvos, or Minnos\u2026");

    auto bob = device("Bob");
    ASSERT_TRUE(reaches(LDPeerPickerStatePeerChooser));
    // The list replaces the search without adding an entry to the queue. With a single entry
    // Cancel has no earlier menu to return to, so further down it leaves the picker.
    EXPECT_EQ(body()->menuQueue(), std::vector<int>{LDPeerPickerStatePeerChooser});
    EXPECT_FALSE(body()->noPeersView()->activityIndicator()->isAnimating());
    EXPECT_EQ(body()->peers(), std::vector<std::string>{bob->id()});
    EXPECT_TRUE(find("Bob"));
    EXPECT_EQ(title(), "Choose a Slatea, Corvo,\nor Minno:");

    bob.reset();
    ASSERT_TRUE(until([&] { return body()->peers().empty(); }));
    EXPECT_EQ(state(), LDPeerPickerStatePeerChooser);
    EXPECT_TRUE(find("Looking for peers\u2026"));
    Ref<SysTableView> table = body()->peerTableView();
    // With no peers, row 0 holds nobody to invite, so selecting it must be refused although the
    // table still reports at least three rows.
    EXPECT_FALSE(body()->tableViewWillSelectRowAtIndexPath(table, SysIndexPath::forRowInSection(0, 0)));
    EXPECT_GE(table->numberOfRowsInSection(0), 3u);

    // Cancel from the list: no menu left, the game hears it.
    ASSERT_TRUE(tap("Cancel"));
    settle();
    EXPECT_TRUE(game->heard("cancel"));
    EXPECT_FALSE(picker->isVisible());
}

// The devices are made as zoe, Adam, Mia so that order of creation cannot pass for sorting. The
// list starts as Adam, Mia, zoe; once Adam is busy he moves to the end, so row 2 is refused and
// row 0 can still be chosen.
TEST_F(PickerFixture, BusyPeersSortLastAndCannotBeChosen) {
    auto zoe = device("zoe"), adam = device("Adam"), mia = device("Mia");
    picker->show();
    ASSERT_TRUE(until([&] { return body()->peers().size() == 3 && state() == LDPeerPickerStatePeerChooser; }));
    auto names = [&] {
        std::vector<std::string> all;
        for (const std::string& peer : body()->peers())
            all.push_back(body()->currentSession()->displayNameForPeer(peer).value_or("?"));
        return all;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Adam", "Mia", "zoe"}));
    adam->session->setBusy(true);
    ASSERT_TRUE(until([&] { return names().back() == "Adam"; }));
    EXPECT_TRUE(find("is not available."));
    Ref<SysTableView> table = body()->peerTableView();
    EXPECT_FALSE(body()->tableViewWillSelectRowAtIndexPath(table, SysIndexPath::forRowInSection(2, 0)));
    EXPECT_TRUE(body()->tableViewWillSelectRowAtIndexPath(table, SysIndexPath::forRowInSection(0, 0)));
}

// Plays two rounds with Bob in one showing. The second, which he accepts, also proves that his
// first refusal left nothing behind that would block a new invitation.
TEST_F(PickerFixture, ADeclinedInvitationIsNamedThenAnAcceptedOneConnects) {
    auto bob = device("Bob");
    picker->show();
    ASSERT_TRUE(reaches(LDPeerPickerStatePeerChooser));
    ASSERT_TRUE(tap("Bob"));
    EXPECT_TRUE(body()->currentSession()->isBusy());
    ASSERT_TRUE(reaches(LDPeerPickerStateWaiting));
    EXPECT_EQ(title(), "\u200EWaiting for Bob\u2026");
    EXPECT_EQ(body()->currentView()->cancelButton()->titleForState(SysControlStateNormal), "Cancel");
    ASSERT_TRUE(bob->heard->waitFor("request " + body()->currentSession()->peerID()));
    // Saved now because the declined panel reuses this view; its frame will have changed by the
    // time the heights are compared.
    double waitingHeight = body()->currentView()->frame().height();

    bob->session->denyConnectionFromPeer(body()->currentSession()->peerID());
    ASSERT_TRUE(reaches(LDPeerPickerStateDeclined));
    EXPECT_EQ(title(), "\u200EBob has declined your request.");
    // The same panel with a title of two lines: the alert grows with it, and OK is not cut off.
    Ref<LDContentView> panel = body()->currentView();
    Ref<SysView> clip = body()->alertView()->clipView();
    EXPECT_GT(panel->frame().height(), waitingHeight);
    EXPECT_EQ(clip->frame().height(), panel->frame().height());
    DwRect ok = panel->cancelButton()->convertRectToView(panel->cancelButton()->bounds(), clip);
    EXPECT_GE(ok.minY(), 0);
    EXPECT_LE(ok.maxY(), clip->bounds().height());
    EXPECT_FALSE(body()->pendingPeer());
    ASSERT_TRUE(tap("OK"));
    ASSERT_TRUE(reaches(LDPeerPickerStatePeerChooser));

    // Without this the request line from the first round would satisfy waitFor() at once, and Bob
    // might accept before the second request arrived.
    bob->heard->clear();
    ASSERT_TRUE(tap("Bob"));
    ASSERT_TRUE(bob->heard->waitFor("request " + body()->currentSession()->peerID()));
    Ref<SysError> error;
    ASSERT_TRUE(bob->session->acceptConnectionFromPeer(body()->currentSession()->peerID(), &error));
    ASSERT_TRUE(until([&] { return game->heard("connected " + bob->id()); }));
    EXPECT_EQ(game->connectedSession, body()->currentSession());
    // The picker stays up until the game takes it down; a connected session stays available.
    EXPECT_TRUE(picker->isVisible());
    picker->dismiss();
    settle();
    EXPECT_TRUE(game->connectedSession->isAvailable());
}

// Cancel on the waiting panel steps back to the list instead of leaving the picker. Bob already
// has the request, so his side must be told with LDSessionCancelledError.
TEST_F(PickerFixture, CancelWhileWaitingWithdrawsTheInvitation) {
    auto bob = device("Bob");
    picker->show();
    ASSERT_TRUE(reaches(LDPeerPickerStatePeerChooser));
    ASSERT_TRUE(tap("Bob"));
    ASSERT_TRUE(reaches(LDPeerPickerStateWaiting));
    std::string me = body()->currentSession()->peerID();
    ASSERT_TRUE(bob->heard->waitFor("request " + me));
    ASSERT_TRUE(tap("Cancel"));
    ASSERT_TRUE(reaches(LDPeerPickerStatePeerChooser));
    EXPECT_FALSE(body()->pendingPeer());
    EXPECT_TRUE(bob->heard->waitFor("failed " + me + " " + std::to_string(LDSessionCancelledError)));
}

// One invitation is handled at a time. While Carol's is shown, Dave's is denied without a tap and
// without disturbing her panel; he gets the same LDSessionConnectionRefusedError that she gets
// when Decline is tapped.
TEST_F(PickerFixture, AnInvitationIsShownASecondIsDeniedAndDeclineReturnsToTheList) {
    auto carol = device("Carol"), dave = device("Dave");
    picker->show();
    ASSERT_TRUE(until([&] { return body()->peers().size() == 2 && state() == LDPeerPickerStatePeerChooser; }));
    std::string me = body()->currentSession()->peerID();
    // The picker listing both devices does not mean that they have heard of its session yet, and
    // they are about to invite it.
    ASSERT_TRUE(carol->heard->waitFor("state " + me + " 0") && dave->heard->waitFor("state " + me + " 0"));
    carol->session->connectToPeerWithTimeout(me, 120);
    ASSERT_TRUE(reaches(LDPeerPickerStateInvited));
    EXPECT_EQ(title(), "\u200ECarol would like to connect.");
    EXPECT_EQ(body()->pendingPeer(), carol->id());

    dave->session->connectToPeerWithTimeout(me, 120);
    ASSERT_TRUE(dave->heard->waitFor("failed " + me + " " + std::to_string(LDSessionConnectionRefusedError)));
    EXPECT_EQ(state(), LDPeerPickerStateInvited);
    EXPECT_EQ(body()->pendingPeer(), carol->id());

    ASSERT_TRUE(tap("Decline"));
    ASSERT_TRUE(carol->heard->waitFor("failed " + me + " " + std::to_string(LDSessionConnectionRefusedError)));
    ASSERT_TRUE(reaches(LDPeerPickerStatePeerChooser));

    carol->heard->clear();
    carol->session->connectToPeerWithTimeout(me, 120);
    ASSERT_TRUE(reaches(LDPeerPickerStateInvited));
    ASSERT_TRUE(tap("Accept"));
    EXPECT_FALSE(body()->inviteView()->otherButton()->isEnabled());
    EXPECT_FALSE(body()->inviteView()->cancelButton()->isEnabled());
    ASSERT_TRUE(until([&] { return game->heard("connected " + carol->id()); }));
    EXPECT_TRUE(carol->heard->waitFor("state " + me + " 2"));
}

// Covers two players who invite each other at once. Our attempt fails with
// LDSessionInProgressError, and the picker waits for the other's invitation before it reports a
// lost connection. Failures and the invitation go directly to the delegate methods, which fixes
// their order.
TEST_F(PickerFixture, ACollisionWaitsFiveSecondsForTheOthersInvitation) {
    auto bob = device("Bob");
    picker->show();
    ASSERT_TRUE(reaches(LDPeerPickerStatePeerChooser));
    ASSERT_TRUE(tap("Bob"));
    ASSERT_TRUE(reaches(LDPeerPickerStateWaiting));
    Ref<LDSession> session = body()->currentSession();

    // Within the wait the other side's invitation arrives: it is shown and the wait ends.
    body()->sessionConnectionWithPeerFailedWithError(session, bob->id(), sessionError(LDSessionInProgressError));
    ASSERT_TRUE(body()->invitationWaitTimer());
    // The invitation must end the timer; left running, it could replace the invited panel before
    // the player has answered.
    body()->sessionDidReceiveConnectionRequestFromPeer(session, bob->id());
    EXPECT_FALSE(body()->invitationWaitTimer());
    ASSERT_TRUE(reaches(LDPeerPickerStateInvited));
    // Our own attempt's failure that still comes is not the invitation's.
    body()->sessionConnectionWithPeerFailedWithError(session, bob->id(), sessionError(LDSessionInProgressError));
    EXPECT_EQ(body()->pendingPeer(), bob->id());

    ASSERT_TRUE(tap("Decline"));
    ASSERT_TRUE(reaches(LDPeerPickerStatePeerChooser));
    ASSERT_TRUE(tap("Bob"));
    ASSERT_TRUE(reaches(LDPeerPickerStateWaiting));
    // Without it the lost-connection panel follows.
    body()->sessionConnectionWithPeerFailedWithError(session, bob->id(), sessionError(LDSessionInProgressError));
    Ref<SysTimer> timer = body()->invitationWaitTimer();
    ASSERT_TRUE(timer);
    EXPECT_NEAR(SysDuration(timer->fireDate() - SysClock::now()).count(), 5.0, 0.1);
    // Moving the fire date to now makes the timer due at once, which spares the test the five
    // seconds.
    timer->setFireDate(SysClock::now());
    ASSERT_TRUE(reaches(LDPeerPickerStateLostConnection));
    EXPECT_EQ(title(), "Connection Lost");
    EXPECT_FALSE(body()->pendingPeer());
    EXPECT_EQ(body()->currentView()->numberOfTitleLines(), 0);
}

// Dismisses the picker in the middle of a collision wait. The next show() must clear the peer and
// the timer itself, so both are checked before anything is waited for.
TEST_F(PickerFixture, AnotherShowingForgetsThePendingPeerAndTheWait) {
    auto bob = device("Bob");
    picker->show();
    ASSERT_TRUE(reaches(LDPeerPickerStatePeerChooser));
    ASSERT_TRUE(tap("Bob"));
    ASSERT_TRUE(reaches(LDPeerPickerStateWaiting));
    body()->sessionConnectionWithPeerFailedWithError(body()->currentSession(), bob->id(),
                                                     sessionError(LDSessionInProgressError));
    ASSERT_TRUE(body()->invitationWaitTimer());
    picker->dismiss();
    settle();
    ASSERT_FALSE(picker->isVisible());

    picker->show();
    EXPECT_FALSE(body()->pendingPeer());
    EXPECT_FALSE(body()->invitationWaitTimer());
    ASSERT_TRUE(until([&] { return state() == LDPeerPickerStatePeerChooser && !body()->isAnimating(); }));
    auto carol = device("Carol");
    std::string me = body()->currentSession()->peerID();
    ASSERT_TRUE(carol->heard->waitFor("state " + me + " 0"));
    carol->session->connectToPeerWithTimeout(me, 120);
    // A pending peer left from the first showing would get Carol's invitation denied, as Dave's is
    // while hers is shown; reaching this panel proves the place is free.
    EXPECT_TRUE(reaches(LDPeerPickerStateInvited));
    EXPECT_EQ(body()->pendingPeer(), carol->id());
}

// Accept disables both buttons, so an invitation that then ends some other way must bring up a new
// panel, or the player would be stuck. A disconnection and a failure from an unrelated domain are
// tried, each with its own inviter.
TEST_F(PickerFixture, AfterAcceptALostPeerOrAForeignErrorLeavesAWorkingButton) {
    auto carol = device("Carol"), dave = device("Dave");
    picker->show();
    ASSERT_TRUE(until([&] { return body()->peers().size() == 2 && state() == LDPeerPickerStatePeerChooser; }));
    Ref<LDSession> session = body()->currentSession();
    std::string me = session->peerID();
    ASSERT_TRUE(carol->heard->waitFor("state " + me + " 0") && dave->heard->waitFor("state " + me + " 0"));
    struct Case {
        const char* what;
        std::shared_ptr<OtherDevice> inviter;
        std::function<void(const std::string&)> event;
    };
    Case cases[] = {
        {"disconnected", carol,
         [&](const std::string& peer) {
             body()->sessionPeerDidChangeState(session, peer, LDPeerStateDisconnected);
         }},
        {"foreign error", dave,
         [&](const std::string& peer) {
             body()->sessionConnectionWithPeerFailedWithError(session, peer, SysError::make("org.example.other", 7));
         }},
    };
    for (const Case& c : cases) {
        c.inviter->session->connectToPeerWithTimeout(me, 120);
        ASSERT_TRUE(reaches(LDPeerPickerStateInvited)) << c.what;
        // Accept, and before the main queue hears anything more of the link, the invitation ends another way.
        DwPoint accept = driver.screenCenter(find("Accept"));
        // The touch goes in as raw events, and no queue is run before the case's event, so a real
        // connection cannot be reported first.
        driver.window()->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchDown, accept));
        driver.window()->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchUp, accept));
        ASSERT_FALSE(body()->inviteView()->otherButton()->isEnabled()) << c.what;
        c.event(c.inviter->id());
        EXPECT_EQ(body()->pendingState(), LDPeerPickerStateLostConnection) << c.what;
        ASSERT_TRUE(reaches(LDPeerPickerStateLostConnection)) << c.what;
        EXPECT_FALSE(body()->pendingPeer());
        // OK works: back to the list, or to the search once every peer is taken.
        ASSERT_TRUE(tap("OK")) << c.what;
        ASSERT_TRUE(until([&] {
            return (state() == LDPeerPickerStatePeerChooser || state() == LDPeerPickerStateNoPeers) &&
                   !body()->isAnimating();
        })) << c.what;
    }
    // Before Accept a disconnection only forgets the peer, as it always did; Accept then has nobody to accept.
    body()->sessionDidReceiveConnectionRequestFromPeer(session, "someone");
    ASSERT_TRUE(reaches(LDPeerPickerStateInvited));
    body()->sessionPeerDidChangeState(session, "someone", LDPeerStateDisconnected);
    driver.runMainQueue();
    EXPECT_EQ(state(), LDPeerPickerStateInvited);
    EXPECT_FALSE(body()->pendingPeer());
    ASSERT_TRUE(tap("Accept"));
    EXPECT_TRUE(reaches(LDPeerPickerStateLostConnection));
}

// Dismisses the picker while a panel change is animating. The picker must outlive the test's own
// reference until the animation ends, because touches are being ignored for the whole application
// and have to be allowed again.
TEST_F(PickerFixture, ADismissalDuringAnAnimationEndsWithTheGameTakingTouches) {
    auto bob = device("Bob");
    picker->show();
    ASSERT_TRUE(reaches(LDPeerPickerStatePeerChooser));
    ASSERT_TRUE(tap("Bob"));
    ASSERT_TRUE(body()->isAnimating());
    EXPECT_TRUE(SysApplication::isIgnoringInteractionEvents());
    // The same tap is repeated as the last check: it gives true while the picker is up and must
    // give false once it is gone.
    EXPECT_TRUE(driver.tapAt({5, 5}));

    WeakRef<LDPeerPickerController> weak = picker;
    WeakRef<LDPeerPickerViewController> weakBody = body();
    picker->dismiss();
    // A later request does not undo the dismissal.
    body()->sessionDidReceiveConnectionRequestFromPeer(body()->currentSession(), bob->id());
    picker = nullptr;
    // Held through the animation, alert and all: the game's touches wait for its end.
    driver.runMainQueue();
    ASSERT_TRUE(weak.lock());
    EXPECT_TRUE(weakBody.lock()->isAnimating());
    EXPECT_EQ(driver.shownAlerts().size(), 1u);
    // The picker's release marks the end of the dismissal, so the checks on touches and alerts
    // have to come after it.
    ASSERT_TRUE(until([&] { return !weak.lock(); }, std::chrono::seconds(5)));
    EXPECT_FALSE(weakBody.lock());
    EXPECT_FALSE(SysApplication::isIgnoringInteractionEvents());
    EXPECT_TRUE(driver.shownAlerts().empty());
    EXPECT_FALSE(driver.tapAt({5, 5}));
}

// With both kinds of play allowed the chooser comes first and the peers second, so Cancel steps
// back without the game hearing a cancel. Online only informs the game; Nearby informs it and goes
// on to the search.
TEST_F(PickerFixture, BackStepsThroughTheMenusAndOnlineOnlyTellsTheGame) {
    picker->setConnectionTypesMask(3);
    picker->show();
    ASSERT_TRUE(reaches(LDPeerPickerStateConnectionChooser));
    EXPECT_EQ(body()->menuQueue(), std::vector<int>{LDPeerPickerStateConnectionChooser});
    ASSERT_TRUE(tap("Online"));
    driver.runMainQueue();
    EXPECT_TRUE(game->heard("select 1"));
    EXPECT_EQ(state(), LDPeerPickerStateConnectionChooser);

    ASSERT_TRUE(tap("Nearby"));
    EXPECT_TRUE(game->heard("select 2"));
    ASSERT_TRUE(reaches(LDPeerPickerStateNoPeers));
    EXPECT_EQ(body()->menuQueue(), (std::vector<int>{1, 2}));
    ASSERT_TRUE(tap("Cancel"));
    ASSERT_TRUE(reaches(LDPeerPickerStateConnectionChooser));
    EXPECT_FALSE(body()->currentSession()->isAvailable());
    EXPECT_FALSE(game->heard("cancel"));

    // A game that takes the picker down from within its call stops it there.
    game->onSelect = [](const Ref<LDPeerPickerController>& p, LDPeerPickerConnectionType) {
        p->dismiss();
    };
    ASSERT_TRUE(tap("Nearby"));
    settle();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(state(), LDPeerPickerStateDismiss);
}

// Feeds _updatePicker() a number that is no known state. It must be taken over as the state and
// logged, although this test does not set the trace switch.
TEST_F(PickerFixture, AnUnknownStateIsAlwaysLogged) {
    std::vector<std::string> lines;
    SysLog::setSink([&](std::string_view line) { lines.emplace_back(line); });
    picker->show();
    ASSERT_TRUE(reaches(LDPeerPickerStateNoPeers));
    EXPECT_TRUE(body()->_updatePicker(42));
    // The sink refers to the local vector, so it is removed before the test ends and before the
    // lines are examined.
    SysLog::setSink(nullptr);
    EXPECT_EQ(std::int32_t(state()), 42);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "<<< Picker >>> LDPeerPickerViewController::_updatePicker: unhandled pending state: Invalid "
                        "LDPeerPickerState"),
              lines.end());
}

// Runs the same showing twice, with the switch on and then off. The copy taken in between must
// equal the whole log at the end, so the second run may not add a single line.
TEST_F(PickerFixture, TraceLinesComeOnlyWhileTheSwitchIsSet) {
    std::vector<std::string> lines;
    SysLog::setSink([&](std::string_view line) { lines.emplace_back(line); });
    auto showAndLeave = [&] {
        picker->show();
        ASSERT_TRUE(reaches(LDPeerPickerStateNoPeers));
        picker->dismiss();
        settle();
    };
    game->givesSession = false;
    gLDPeerPickerControllerTrace = 1;
    showAndLeave();
    gLDPeerPickerControllerTrace = 0;
    const std::vector<std::string> traced = lines;
    showAndLeave();
    SysLog::setSink(nullptr);
    EXPECT_EQ(lines, traced);
    const std::string vc = "<<< Picker >>> LDPeerPickerViewController::";
    // Lines are looked up one by one, so their order is free. In the finishing line state and
    // pending state differ: the chooser was asked for, but without peers the search was shown.
    for (const std::string& line : {
             vc + "_updatePicker: updating = 0, animating = 0, requires presented: NO, presented = 0",
             vc + "_updatePicker: show peer chooser",
             vc + "_setupListView: didn't have a valid session so created a default session.",
             vc + "_setSessionAvailabilityForState: setting for 'LDPeerPickerStatePeerChooser' state",
             vc + "_updatePicker: show waiting for players",
             vc + "_updatePicker: finishing. end states: state = LDPeerPickerStateNoPeers, pending = "
                  "LDPeerPickerStatePeerChooser",
             vc + "_updatePicker: dismiss picker",
         })
        EXPECT_NE(std::find(traced.begin(), traced.end(), line), traced.end()) << line;
}

// Shows the picker again without letting its dismissal finish. The second showing must win, and
// the picker must keep itself alive, since the test gives up its reference.
TEST_F(PickerFixture, ShownAgainAtOnceAfterADismissalThePickerStaysUpAndAlive) {
    picker->show();
    ASSERT_TRUE(reaches(LDPeerPickerStateNoPeers));
    picker->dismiss();
    picker->show();
    // The first dismissal's late word must not end the second showing.
    WeakRef<LDPeerPickerController> weak = picker;
    picker = nullptr;
    // Locks the weak reference anew at each call and lets go afterwards, so polling does not keep
    // the picker alive. A released picker counts as not shown.
    auto shown = [&] {
        Ref<LDPeerPickerController> p = weak.lock();
        return p && p->isVisible() && p->pickerViewController()->alertPresented() &&
               p->pickerViewController()->state() == LDPeerPickerStateNoPeers;
    };
    ASSERT_TRUE(until(shown));
    // Leaves time for the end of the first dismissal to arrive, so the picker is checked both
    // before and after it.
    driver.advance(0.5);
    EXPECT_TRUE(shown());
    if (Ref<LDPeerPickerController> p = weak.lock())
        p->dismiss();
    EXPECT_TRUE(until([&] { return !weak.lock(); }));
}
