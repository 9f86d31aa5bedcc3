// The real-time matchmaker screen between game processes of their own, through their daemons and one
// service, all real. Each device runs this program again with one disabled test; the devices meet through
// files in the scene's folder. The inviter drives its screen by touch; an invitee answers outside the
// game with the device tool, as its user would, and its game presents the invited screen.
//
// 1. Ann invites her friend Bob with an edited message; his game gets that message and shows its screen,
//    her row for him goes invited, connecting, ready, and after Play both games get the match.
// 2. Ann invites Bob into a bigger match and adds a slot; Play searches, both show that, Ann cancels the
//    search and both return; the second Play finds the stranger Cat, and Bob and Cat reach each other.
// 3. Ann invites Bob, Cat and Dan. Bob declines, Ann withdraws Cat's invitation with the two-tap button,
//    Dan joins, and Ann cancels: Dan is told, and each game hears the cancellation once.

#include "multiplayer/support/LDMatchScene.h"

#include "ludora/controls/LDInviteButton.h"
#include "ludora/controls/LDMatchmakerNavView.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysTextView.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/multiplayer/LDInvite.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDFriendRequest.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDFriendPickerListSection.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewController.h"
#include "ludora/screens/matchmaker/LDGameInviteMessageViewController.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"
#include "ludora/screens/matchmaker/LDMatchmakerPlayerCellContents.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewController.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewControllerDelegate.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"
#include "ludora/tables/LDTableViewCell.h"

using namespace ludora;
using namespace ludora::test;

namespace {

using Screen = LDMatchmakerViewControllerPrivate;

// Ann types this text and the invitees look it up in the device tool's listing, so both sides must
// use the same constant or the invitation is never found.
const char* const editedMessage = "Tiles tonight? Bring your best moves";

// Slots carry their status as a plain integer, so the enumerators are cast before they are
// compared with it.
std::int32_t statusOf(LDInviteStatus status) {
    return static_cast<std::int32_t>(status);
}

/// What a game hears from its matchmaker, one line a call: "cancelled", "error 18", "match". The match
/// it is handed reports to `inMatch`.
class SceneGame : public LDMatchmakerViewControllerDelegate {
public:
    void matchmakerViewControllerWasCancelled(const Ref<LDMatchmakerViewController>&) override {
        lines.push_back("cancelled");
    }
    void matchmakerViewControllerDidFailWithError(const Ref<LDMatchmakerViewController>&,
                                                  const Ref<SysError>& error) override {
        // A missing error object is written as "error 0", so the call still leaves a line.
        lines.push_back("error " + std::to_string(error ? error->code() : 0));
    }
    bool matchmakerViewControllerDidFindMatch(const Ref<LDMatchmakerViewController>&,
                                              const Ref<LDMatch>& match) override {
        lines.push_back("match");
        found = match;
        // The delegate is set inside the callback, before the test's wait ends, so data that a
        // quicker device sends right after the hand-over is recorded too.
        if (match)
            match->setDelegate(inMatch);
        return true;
    }
    std::size_t count(const std::string& line) const {
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }

    // The lines keep the order of the calls. Comparing the whole vector with {"match"} therefore
    // shows that the match came once and that no error or cancellation came with it.
    std::vector<std::string> lines;
    // Null until the match is handed over; the tests poll it to learn that Play has led to a
    // match.
    Ref<LDMatch> found;
    // Made together with the game and kept here, so a test can ask what was heard long after the
    // match was handed over.
    std::shared_ptr<SceneMatchDelegate> inMatch = std::make_shared<SceneMatchDelegate>();
};

/// The matchmaker presented over a game on this device, in a headless window.
struct Presented {
    // Declared first, so it is built before the screen and destroyed after it: members go in
    // reverse order, and the window outlives what was shown in it.
    SysUIDriver driver;
    std::shared_ptr<SceneGame> game = std::make_shared<SceneGame>();
    Ref<LDMatchmakerViewController> screen;

    explicit Presented(Ref<LDMatchmakerViewController> made)
        : screen(std::move(made)) {
        // The delegate is in place before the screen is presented, so a call made during the
        // presentation is recorded as well.
        screen->setMatchmakerDelegate(game);
        auto root = make<SysViewController>();
        driver.window()->setRootViewController(root);
        root->presentViewControllerAnimatedCompletion(screen, false);
    }
    ~Presented() {
        // A screen that has already been dismissed has no presenter, and then only the window is
        // left to clear. The dismissal comes before the root is removed, while the presenter is
        // still in the window.
        if (Ref<SysViewController> presenter = screen->presentingViewController())
            presenter->dismissViewControllerAnimatedCompletion(false);
        driver.window()->setRootViewController(nullptr);
    }
    const Ref<Screen>& body() const { return screen->privateViewController(); }

    /// Runs the main queue and the screen's clock until `done`; `done` sees every step, so that it can
    /// follow what a row goes through.
    bool until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
        // The screen's clock moves by 0.05 before `done` looks. Without that step, states that
        // depend on animations or on timers of the screen would never be reached, however long the
        // wait.
        return sceneRunUntil(
            [&] {
                driver.advance(0.05);
                return done();
            },
            limit);
    }
    // Null when the screen on top is of another type, so callers can poll it through a push or a
    // pop.
    template <class Shown> Ref<Shown> top() const {
        return std::dynamic_pointer_cast<Shown>(screen->topViewController());
    }
    /// The screen on top, once its push has ended and it is in the window.
    template <class Shown> Ref<Shown> waitForTop() {
        Ref<Shown> shown;
        // The outcome of this wait is not checked here. Callers assert the returned pointer, which
        // is null when no screen of the wanted type came on top.
        until([&] {
            shown = top<Shown>();
            return shown && shown->view()->window();
        });
        // The push slides on the screen's clock; the screen takes touches once it has ended.
        for (int i = 0; i < 10; ++i)
            driver.advance(0.1);
        return shown;
    }

    /// The slot holding `playerID`, or none.
    Ref<LDPlayer> slotOf(const std::string& playerID) const {
        // One shared placeholder stands in the empty slots and is recognised by identity. It is
        // skipped before its identifier is read.
        for (const auto& slot : body()->invitedFriends())
            if (slot != body()->emptyPlayer() && slot->playerID() == playerID)
                return slot;
        return nullptr;
    }
    /// The status of `playerID`'s slot, or -1 when no slot holds that player.
    std::int32_t statusIn(const std::string& playerID) const {
        // -1 lies below the statuses the tests wait for, so a comparison such as `statusIn(dan) >=
        // 2` is simply false while the player has no slot.
        Ref<LDPlayer> slot = slotOf(playerID);
        return slot ? slot->inviteStatus() : -1;
    }
    /// "id/alias:status" a slot, for failures.
    std::string describeSlots() const {
        // With Bob invited and one slot empty the text reads like "p1/bob:2 - ", where "p1" is his
        // identifier and 2 the invited status.
        std::string text;
        for (const auto& slot : body()->invitedFriends())
            text += slot == body()->emptyPlayer() ? std::string("- ")
                                                  : slot->playerID().value_or("?") + "/" + slot->alias().value_or("?") +
                                                        ":" + std::to_string(slot->inviteStatus()) + " ";
        return text;
    }
    std::size_t emptySlots() const {
        const auto& slots = body()->invitedFriends();
        return static_cast<std::size_t>(std::count(slots.begin(), slots.end(), body()->emptyPlayer()));
    }
    /// The row of slot `index` as drawn.
    Ref<LDMatchmakerPlayerCellContents> row(std::size_t index) {
        // Rendering, scrolling and layout come first so that the row has a cell to hand out. The
        // result is null when there is no cell or its contents are of another kind.
        driver.render();
        Ref<SysTableView> table = body()->tableView();
        SysIndexPath path = SysIndexPath::forRowInSection(index, Screen::slotSection);
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(path, SysTableViewScrollPosition::none, false);
        table->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<LDTableViewCell>(table->cellForRowAtIndexPath(path));
        return cell ? std::dynamic_pointer_cast<LDMatchmakerPlayerCellContents>(cell->contents()) : nullptr;
    }
    // The position in the slots is also the row number that `row` takes. It holds only until the
    // slots change, so look it up again after an invitation, a decline or a withdrawal.
    std::optional<std::size_t> indexOf(const std::string& playerID) const {
        const auto& slots = body()->invitedFriends();
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i] != body()->emptyPlayer() && slots[i]->playerID() == playerID)
                return i;
        return std::nullopt;
    }
    /// Line 0 of the player's row: what the row says of the invitation.
    std::string rowText(const std::string& playerID) {
        // The row is found anew on each call, and this may scroll the table. The answers in
        // parentheses tell in a failure message whether the row or its line was absent.
        auto index = indexOf(playerID);
        Ref<LDMatchmakerPlayerCellContents> shown = index ? row(*index) : nullptr;
        if (!shown)
            return "(no row)";
        // The lines are refreshed before they are read, so the text belongs to the player's
        // present status and not to the last drawing.
        shown->updateLines();
        return shown->lineAtIndex(0) ? shown->lineAtIndex(0)->text().value_or("") : "(no line)";
    }
    std::string title() const {
        // Empty while the screen has no navigation view, so a wait for a certain title just goes
        // on.
        return body()->navView() ? body()->navView()->titleLabel()->text().value_or("") : std::string();
    }
    bool playEnabled() {
        // A screen without a Play button, such as an invitee's, counts as not enabled.
        Ref<SysBarButtonItem> play = body()->playButton();
        return play && play->isEnabled();
    }
    /// Taps Add under the slots, scrolled into sight first.
    bool tapAddSlot() {
        Ref<SysTableView> table = body()->tableView();
        SysIndexPath path = SysIndexPath::forRowInSection(0, Screen::footerSection);
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(path, SysTableViewScrollPosition::none, false);
        table->layoutIfNeeded();
        driver.render();
        // The button is read after the scroll and the render, since the tap needs it drawn at its
        // final place.
        return body()->addPlayerButton() && driver.tap(body()->addPlayerButton());
    }
    bool tapText(const std::string& text) {
        driver.render();
        // The view is looked up by the text it shows, so callers pass the localized string for
        // labels that are localized. False means that no such text was found or that the tap did
        // not land.
        Ref<SysView> view = driver.find(text);
        return view && driver.tap(view);
    }

    /// Taps the first empty slot's invite button, ticks the friends of `aliases` in the picker, writes
    /// `message` over the proposed one and sends.
    void invite(const std::vector<std::string>& aliases, const std::string& message) {
        // The invitation can start once pushes are on and the friends have loaded. The matches are
        // summed over the list: for {bob, cat, dan} the sum must be 3, so other friends in the
        // list do no harm, but an alias listed twice would keep this false.
        auto offered = [&] {
            if (body()->pushStatus() != 1 || !body()->friendPlayers())
                return false;
            std::size_t found = 0;
            for (const auto& player : *body()->friendPlayers())
                found +=
                    static_cast<std::size_t>(std::count(aliases.begin(), aliases.end(), player->alias().value_or("")));
            return found == aliases.size();
        };
        ASSERT_TRUE(until(offered)) << "the friends are offered and pushes are on";
        auto empty = std::find(body()->invitedFriends().begin(), body()->invitedFriends().end(), body()->emptyPlayer());
        ASSERT_NE(empty, body()->invitedFriends().end());
        // The distance from the first slot is the row number: if the third slot is the first empty
        // one, its row is 2.
        Ref<LDMatchmakerPlayerCellContents> slot =
            row(static_cast<std::size_t>(empty - body()->invitedFriends().begin()));
        ASSERT_TRUE(slot && slot->inviteButton()) << "an empty slot offers an invitation";
        ASSERT_TRUE(driver.tap(slot->inviteButton()));

        Ref<LDFriendPickerViewController> picker = waitForTop<LDFriendPickerViewController>();
        ASSERT_TRUE(picker) << "the invite button opens the friend picker";
        for (const auto& alias : aliases) {
            // The list is read again for each alias, so a row that an earlier tick has moved is
            // still found.
            const auto& items = picker->friendListSection()->visibleItems();
            std::optional<std::size_t> at;
            // The index in the visible items is used below as the row in section 0. Items that are
            // not players fail the cast and are passed over, but they still count as rows.
            for (std::size_t i = 0; i < items.size(); ++i)
                if (auto player = std::dynamic_pointer_cast<LDPlayer>(items[i]); player && player->alias() == alias)
                    at = i;
            ASSERT_TRUE(at) << alias << " is listed";
            driver.render();
            Ref<SysTableView> table = picker->visibleTableView();
            SysIndexPath path = SysIndexPath::forRowInSection(*at, 0);
            table->scrollToRowAtIndexPathAtScrollPositionAnimated(path, SysTableViewScrollPosition::none, false);
            table->layoutIfNeeded();
            Ref<SysTableViewCell> cell = table->cellForRowAtIndexPath(path);
            ASSERT_TRUE(cell);
            // The count before the tap is kept so that the wait below sees this very tick: for the
            // third friend it goes from 2 to 3. A tap that removed a tick would lower the count
            // and fail.
            std::int32_t before = picker->numSelected();
            ASSERT_TRUE(driver.tap(cell));
            ASSERT_TRUE(until([&] { return picker->numSelected() == before + 1; })) << alias << " is ticked";
        }
        ASSERT_TRUE(tapText(LDLocalizedString("NEXT")));
        Ref<LDGameInviteMessageViewController> compose = waitForTop<LDGameInviteMessageViewController>();
        ASSERT_TRUE(compose) << "Next asks for the message";
        ASSERT_TRUE(compose->messageEntryView());
        EXPECT_FALSE(compose->messageEntryView()->text().empty()) << "a message is proposed";
        ASSERT_TRUE(driver.tap(compose->messageEntryView()));
        // Control+A selects the proposed message, so the typing replaces it. Without it the new
        // text would be added to the old and the exact comparison below would fail.
        ASSERT_TRUE(driver.pressKey(SysKeyCode::a, SysKeyModifierControl));
        ASSERT_TRUE(driver.type(message));
        ASSERT_EQ(compose->messageEntryView()->text(), message);
        ASSERT_TRUE(tapText(LDLocalizedString("BUTTON_TO_SEND_GAME_INVITE")));
        // Two things must hold together: every invitee sits in a slot whose status has moved on
        // from merely selected, and the slots are the top screen again and in the window. Either
        // can come first.
        ASSERT_TRUE(until([&] {
            for (const auto& alias : aliases) {
                bool invited = false;
                for (const auto& slot : body()->invitedFriends())
                    invited = invited ||
                              (slot->alias() == alias && slot->inviteStatus() != statusOf(LDInviteStatus::selected));
                if (!invited)
                    return false;
            }
            return screen->topViewController() == body() && body()->view()->window();
        })) << "back on the slots with the invitees in them";
        // The pop and the rows' fades run on the screen's clock; moving views take no touches.
        for (int i = 0; i < 10; ++i)
            driver.advance(0.1);
    }
};

// ---- Friends and the device tool.

/// Asks the players of `aliases` to be friends; they answer with `acceptFriendRequest`.
void askFriends(const std::vector<std::string>& aliases) {
    // The completion runs while the main queue is being run below, so a flag carries the news out
    // of it.
    bool asked = false;
    LDLocalPlayer::localPlayer()->sendFriendRequestToAliasesPlayersEmailAddressesRidBlock(
        "Let us play", aliases, {}, {}, std::nullopt, [&](const SysValue&, const Ref<SysError>& error) {
            // The macro evaluates the streamed text only when the expectation fails, so a null
            // error is not dereferenced here. The other checks of this form rely on the same.
            EXPECT_FALSE(error) << error->description();
            asked = true;
        });
    EXPECT_TRUE(sceneRunUntil([&] { return asked; }));
    // Ann's device leaves "ann-asked" only after the request has been answered for, and
    // `acceptFriendRequest("ann")` waits for exactly that name.
    sceneLeave(sceneName() + "-asked");
    // All of the friends must have accepted before this returns, since the picker opened next is
    // expected to offer them.
    for (const auto& alias : aliases)
        sceneAwait(alias + "-befriended");
}

/// Accepts the friend request of the device of `name`.
void acceptFriendRequest(const std::string& name) {
    // Accepting before the request was sent would find nothing to accept, hence the wait for the
    // sender's marker.
    sceneAwait(name + "-asked");
    std::string sender = scenePlayerOf(name);
    Ref<LDPlayer> player;
    // Kept apart from `player` so that a load that brings nothing ends the wait at once. The
    // assertion on `player` then reports it, and no time limit has to run out.
    bool loaded = false;
    LDPlayer::loadPlayersForIdentifiersWithPiecesWithCompletionHandler({sender}, 1,
                                                                       [&](const auto& players, const Ref<SysError>&) {
                                                                           if (players && players->size() == 1)
                                                                               player = (*players)[0];
                                                                           loaded = true;
                                                                       });
    ASSERT_TRUE(sceneRunUntil([&] { return loaded; }));
    ASSERT_TRUE(player);
    bool accepted = false;
    player->acceptFriendRequestForHandleWithCompletionHandler(std::nullopt, [&](const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        accepted = true;
    });
    ASSERT_TRUE(sceneRunUntil([&] { return accepted; }));
    // This marker is what `askFriends` on the other device waits for, one for each alias it asked.
    sceneLeave(sceneName() + "-befriended");
}

/// The identifier of the invitation from `inviter` with `message` that waits on this device; none while
/// none does. Asks the device at most every 200 ms, and answers what it said last in between.
std::optional<std::string> pendingInvitation(const std::string& inviter, const std::string& message) {
    // Both statics last for the whole process. The waits call this at every step, and the stored
    // listing spares a run of the tool each time; it holds all invitations, so it serves any
    // inviter and message.
    static std::chrono::steady_clock::time_point asked;
    static std::string listed;
    if (std::chrono::steady_clock::now() - asked >= std::chrono::milliseconds(200)) {
        listed = sceneArenactl({"invitations"}).value_or("");
        asked = std::chrono::steady_clock::now();
    }
    // The leading tab makes the inviter's name match as a whole field: "ann" is not found at the
    // end of "joann". The message only has to begin with the given text.
    std::size_t at = listed.find("\t" + inviter + "\t" + message);
    if (at == std::string::npos)
        return std::nullopt;
    // Walks back from the match to the start of its line; on the first line there is no newline
    // before it, so the start is 0. For "id7\tann\tTiles..." the match is at 3, the line is cut to
    // "id7", and that is the identifier.
    std::size_t start = listed.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    std::string line = listed.substr(start, at - start);
    return line.substr(0, line.find('\t'));
}

/// Waits for the invitation and answers it with the device tool ("accept" or "decline").
void answerInvitation(const std::string& inviter, const std::string& message, const std::string& answer) {
    std::optional<std::string> inviteID;
    // The assignment inside the condition keeps the identifier that ended the wait, so the answer
    // below goes to the same invitation that was found.
    ASSERT_TRUE(sceneRunUntil([&] { return bool(inviteID = pendingInvitation(inviter, message)); }))
        << "no invitation came";
    std::vector<std::string> command{answer, *inviteID};
    // The tool answers with the verb, the identifier and a newline, such as "accepted id7\n". A
    // run that gives no output is compared as "(failed)".
    EXPECT_EQ(sceneArenactl(command).value_or("(failed)"),
              (answer == "accept" ? "accepted " : "declined ") + *inviteID + "\n");
}

/// The invite that this device's game is handed once its user accepted outside the game.
Ref<LDInvite> acceptInvitation(const std::string& inviter, const std::string& message) {
    Ref<LDInvite> invite;
    // The handler is set before the invitation is accepted; set afterwards, it could miss the
    // hand-over.
    LDMatchmaker::sharedMatchmaker()->setInviteHandler(
        [&](const Ref<LDInvite>& accepted, const LDMatchmaker::PlayerIDs&) { invite = accepted; });
    answerInvitation(inviter, message, "accept");
    // An expectation and not an assertion, because an assertion cannot return from a function with
    // a result. Callers assert the returned invite, which is null after a timeout.
    EXPECT_TRUE(sceneRunUntil([&] { return bool(invite); })) << "the game got no invite";
    // The handler holds a reference to the local `invite`, so it must be taken off before this
    // function returns.
    LDMatchmaker::sharedMatchmaker()->setInviteHandler(nullptr);
    return invite;
}

// Builds the line a match delegate keeps for received data, for use with `heard`: sender "p1" and
// text "ann here" give "data p1 ann here". The sender is a player identifier, not an alias.
std::string dataLine(const std::string& from, const std::string& text) {
    return "data " + from + " " + text;
}

bool sendToAll(const Ref<LDMatch>& match, const std::string& text) {
    Ref<SysError> error;
    bool sent = match->sendDataToAllPlayersWithDataMode(sceneBytes(text), LDMatchDataModeReliable, &error);
    EXPECT_FALSE(error) << error->description();
    return sent;
}

} // namespace

// ---- Scene 1: a friend invited with an edited message.

TEST(LDMatchmakerSceneDevice, DISABLED_AnnInvitesBobAndPlays) {
    ASSERT_FALSE(sceneSignIn().empty());
    std::string bob = scenePlayerOf("bob");
    askFriends({"bob"});

    // A match for exactly two: Bob fills it, so Play can go straight to the match without looking
    // for strangers.
    Presented shown(make<LDMatchmakerViewController>(sceneRequest(2, 2)));
    shown.invite({"bob"}, editedMessage);
    // A failed assertion inside `invite` leaves only `invite`, so the test has to look for it and
    // stop here itself.
    if (HasFatalFailure())
        return;
    // Every step the row goes through, from the invitation on. The accept notice is looked at as it comes
    // (after the screen, which observed it first), since the connection may follow within one turn.
    std::vector<std::int32_t> steps;
    std::vector<std::string> texts;
    // Notes a status only when it differs from the last one noted and is at least invited. Polls
    // that see 2, 2, 7, 7, 8 thus leave {2, 7, 8}. The row's text is read at the same moment, so
    // both lists stay in step.
    auto look = [&] {
        std::int32_t status = shown.statusIn(bob);
        if (status >= statusOf(LDInviteStatus::invited) && (steps.empty() || steps.back() != status)) {
            steps.push_back(status);
            texts.push_back(shown.rowText(bob));
        }
        return status;
    };
    SysSubscription accepted = SysNotificationCenter::defaultCenter().addObserver(
        LDAcceptGameInviteNotification, LDLocalPlayer::localPlayer().get(), [&](const SysNotification&) { look(); });
    // A failed connection ends the wait as well, so the comparison of the steps below reports it
    // at once instead of a timeout.
    ASSERT_TRUE(shown.until([&] {
        std::int32_t status = look();
        return status == statusOf(LDInviteStatus::ready) || status == statusOf(LDInviteStatus::cannotConnect);
    }));
    // The observer calls `look`, which adds to the lists compared next, so it is stopped before
    // they are judged.
    accepted.cancel();
    // These numbers are the invited, connecting and ready statuses, in the order of the labels
    // below. A step that is skipped, repeated or out of order fails the test.
    EXPECT_EQ(steps, (std::vector<std::int32_t>{2, 7, 8}));
    EXPECT_EQ(texts, (std::vector<std::string>{LDLocalizedString("INVITED_INVITE_LABEL"),
                                               LDLocalizedString("CONNECTING_INVITE_LABEL"),
                                               LDLocalizedString("READY_INVITE_LABEL")}));
    // The row being ready and Play being enabled are waited for separately, so the test does not
    // depend on both changing in the same step.
    ASSERT_TRUE(shown.until([&] { return shown.playEnabled(); }));
    shown.driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/matchmaker-scene-ready.png");
    ASSERT_TRUE(shown.tapText(LDLocalizedString("PLAY_NOW_BUTTON_TITLE")));
    ASSERT_TRUE(shown.until([&] { return bool(shown.game->found); })) << "the game gets the match";
    EXPECT_EQ(shown.game->lines, std::vector<std::string>{"match"});
    // The match lists the other players only, so Ann finds Bob alone here and Bob finds Ann.
    EXPECT_EQ(shown.game->found->playerIDs(), std::vector<std::string>{bob});

    ASSERT_TRUE(sendToAll(shown.game->found, "ann's first move"));
    SCENE_UNTIL(shown.game->inMatch->heard(dataLine(bob, "bob's first move")));
    // Each side says that it has heard the other and waits for the same word before it
    // disconnects. Leaving earlier could cut off the other's wait for its data.
    sceneLeave("ann-heard");
    sceneAwait("bob-heard");
    shown.game->found->disconnect();
}

TEST(LDMatchmakerSceneDevice, DISABLED_BobAcceptsAndPlays) {
    ASSERT_FALSE(sceneSignIn().empty());
    std::string ann = scenePlayerOf("ann");
    acceptFriendRequest("ann");
    // The friendship has to exist first, because Ann sends the invitation only after
    // "bob-befriended".
    Ref<LDInvite> invite = acceptInvitation("ann", editedMessage);
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->inviter(), ann);
    EXPECT_EQ(invite->message(), editedMessage) << "the message as Ann wrote it";

    Presented shown(make<LDMatchmakerViewController>(invite));
    // The invited screen may open before the inviter's row is filled, so the row is waited for.
    ASSERT_TRUE(shown.until([&] { return shown.slotOf(ann) != nullptr; }))
        << "the inviter's row: " << shown.describeSlots();
    EXPECT_EQ(shown.slotOf(ann)->alias(), "ann") << "the inviter's row shows her";
    EXPECT_FALSE(shown.body()->playButton()) << "the inviter starts the game";
    ASSERT_TRUE(shown.until([&] { return bool(shown.game->found); })) << "Ann's Play reaches Bob's game";
    EXPECT_EQ(shown.game->lines, std::vector<std::string>{"match"});
    EXPECT_EQ(shown.game->found->playerIDs(), std::vector<std::string>{ann});

    ASSERT_TRUE(sendToAll(shown.game->found, "bob's first move"));
    SCENE_UNTIL(shown.game->inMatch->heard(dataLine(ann, "ann's first move")));
    sceneLeave("bob-heard");
    sceneAwait("ann-heard");
    shown.game->found->disconnect();
}

TEST_F(LDMatchServiceScene, AFriendInvitedWithAnEditedMessageJoinsAndBothGamesGetTheMatch) {
    addAccounts({"ann", "bob"});
    // The device tests are named by strings, so a renamed test must be changed here too. The
    // second name is the account, and it is also what the other devices use in `scenePlayerOf` and
    // in the marker names.
    play("LDMatchmakerSceneDevice",
         {{"DISABLED_AnnInvitesBobAndPlays", "ann"}, {"DISABLED_BobAcceptsAndPlays", "bob"}});
}

// ---- Scene 2: a cancelled search, and a stranger found by the second.

TEST(LDMatchmakerSceneDevice, DISABLED_AnnSearchesCancelsAndSearchesAgain) {
    ASSERT_FALSE(sceneSignIn().empty());
    std::string bob = scenePlayerOf("bob");
    std::string cat = scenePlayerOf("cat");
    askFriends({"bob"});

    // The room for up to four is what lets Ann add a slot; the slot left empty is why Play has to
    // search.
    Presented shown(make<LDMatchmakerViewController>(sceneRequest(2, 4)));
    shown.invite({"bob"}, editedMessage);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(shown.body()->addPlayerButton());
    ASSERT_TRUE(shown.until([&] { return shown.body()->addPlayerButton()->isEnabled(); }));
    ASSERT_TRUE(shown.tapAddSlot());
    // The screen starts with two slots, so one more makes three.
    ASSERT_TRUE(shown.until([&] { return shown.body()->invitedFriends().size() == 3; })) << "a slot is added";
    // Bob must have joined before Play is pressed, since the test goes on to follow the search on
    // his screen too.
    ASSERT_TRUE(shown.until([&] { return shown.statusIn(bob) == statusOf(LDInviteStatus::ready); }));
    ASSERT_TRUE(shown.until([&] { return shown.playEnabled(); }));

    ASSERT_TRUE(shown.tapText(LDLocalizedString("PLAY_NOW_BUTTON_TITLE")));
    ASSERT_TRUE(shown.until([&] { return shown.title() == LDLocalizedString("FINDING_PLAYERS"); }));
    EXPECT_TRUE(shown.body()->velmixMatching());
    EXPECT_FALSE(shown.playEnabled());
    // Ann does not cancel until Bob's screen has shown the search; otherwise it could be over
    // before he ever saw it.
    sceneAwait("bob-searching");
    // While a search is on, Cancel ends only the search. In scene 3 the same button, pressed with
    // no search running, ends the screen.
    ASSERT_TRUE(shown.tapText("Cancel"));
    ASSERT_TRUE(shown.until([&] { return !shown.body()->velmixMatching(); })) << "the search ends";
    EXPECT_EQ(shown.title(), LDLocalizedString("LDMATCHMAKERVIEWCONTROLLER_TITLE"));
    EXPECT_TRUE(shown.game->lines.empty()) << "a cancelled search does not end the screen";
    EXPECT_EQ(shown.body()->invitedFriends().size(), 3u);
    sceneAwait("bob-returned");

    // The stranger searches now, so that the first search had nobody to find.
    sceneLeave("ann-cancelled");
    sceneAwait("cat-searching");
    ASSERT_TRUE(shown.until([&] { return shown.playEnabled(); }));
    ASSERT_TRUE(shown.tapText(LDLocalizedString("PLAY_NOW_BUTTON_TITLE")));
    ASSERT_TRUE(shown.until([&] { return bool(shown.game->found); }, std::chrono::seconds(90)));
    EXPECT_EQ(shown.game->lines, std::vector<std::string>{"match"});
    // The game can get the match before everyone is connected, so both players are awaited before
    // anything is sent to all.
    SCENE_UNTIL(shown.game->found->playerIDs().size() == 2);
    auto players = shown.game->found->playerIDs();
    // The order of the players in the match is not fixed, so both lists are sorted before they are
    // compared.
    std::sort(players.begin(), players.end());
    auto expected = std::vector<std::string>{bob, cat};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(players, expected);
    ASSERT_TRUE(sendToAll(shown.game->found, "ann here"));
    SCENE_UNTIL(shown.game->inMatch->heard(dataLine(cat, "cat here")));
    SCENE_UNTIL(shown.game->inMatch->heard(dataLine(bob, "bob here")));
    sceneLeave("ann-heard");
    // All three devices stay in the match until the other two have heard everything.
    sceneAwait("bob-heard");
    sceneAwait("cat-heard");
    shown.game->found->disconnect();
}

TEST(LDMatchmakerSceneDevice, DISABLED_BobFollowsTheSearches) {
    ASSERT_FALSE(sceneSignIn().empty());
    std::string ann = scenePlayerOf("ann");
    std::string cat = scenePlayerOf("cat");
    acceptFriendRequest("ann");
    Ref<LDInvite> invite = acceptInvitation("ann", editedMessage);
    ASSERT_TRUE(invite);

    Presented shown(make<LDMatchmakerViewController>(invite));
    ASSERT_TRUE(shown.until([&] { return shown.title() == LDLocalizedString("FINDING_PLAYERS"); }))
        << "the inviter's search shows here";
    // Ann waits for this marker before she cancels, so it is left only once the title has been
    // seen here.
    sceneLeave("bob-searching");
    ASSERT_TRUE(shown.until([&] { return !shown.body()->velmixMatching(); })) << "and its end";
    EXPECT_EQ(shown.title(), LDLocalizedString("LDMATCHMAKERVIEWCONTROLLER_TITLE"));
    EXPECT_TRUE(shown.game->lines.empty());
    sceneLeave("bob-returned");

    // Bob does nothing for the second search: Ann's Play alone must bring the match to his game.
    // The longer limit leaves time for Cat to start her search and be found.
    ASSERT_TRUE(shown.until([&] { return bool(shown.game->found); }, std::chrono::seconds(90)));
    EXPECT_EQ(shown.game->lines, std::vector<std::string>{"match"});
    Ref<LDMatch> match = shown.game->found;
    SCENE_UNTIL(match->playerIDs().size() == 2);
    ASSERT_TRUE(sendToAll(match, "bob here"));
    SCENE_UNTIL(shown.game->inMatch->heard(dataLine(cat, "cat here")));
    SCENE_UNTIL(shown.game->inMatch->heard(dataLine(ann, "ann here")));
    sceneLeave("bob-heard");
    sceneAwait("ann-heard");
    sceneAwait("cat-heard");
    match->disconnect();
}

TEST(LDMatchmakerSceneDevice, DISABLED_CatIsMatchedWithThePair) {
    ASSERT_FALSE(sceneSignIn().empty());
    std::string ann = scenePlayerOf("ann");
    std::string bob = scenePlayerOf("bob");
    // Cat starts only after the first search was cancelled, so that search cannot pick her up.
    sceneAwait("ann-cancelled");
    sceneLeave("cat-searching");
    // She asks for exactly three players and searches without a screen, so her request can be met
    // only together with both Ann and Bob.
    auto match = sceneFindMatch(sceneRequest(3, 3));
    ASSERT_TRUE(match);
    // The local variable holds the delegate to the end of the test, where it is still asked what
    // it heard.
    auto delegate = std::make_shared<SceneMatchDelegate>();
    match->setDelegate(delegate);
    SCENE_UNTIL(match->playerIDs().size() == 2);
    auto players = match->playerIDs();
    std::sort(players.begin(), players.end());
    auto expected = std::vector<std::string>{ann, bob};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(players, expected);
    ASSERT_TRUE(sendToAll(match, "cat here"));
    SCENE_UNTIL(delegate->heard(dataLine(bob, "bob here")));
    SCENE_UNTIL(delegate->heard(dataLine(ann, "ann here")));
    sceneLeave("cat-heard");
    sceneAwait("ann-heard");
    sceneAwait("bob-heard");
    match->disconnect();
}

TEST_F(LDMatchServiceScene, ACancelledSearchReturnsBothScreensAndTheNextFindsAStrangerForAllThree) {
    addAccounts({"ann", "bob", "cat"});
    play("LDMatchmakerSceneDevice", {{"DISABLED_AnnSearchesCancelsAndSearchesAgain", "ann"},
                                     {"DISABLED_BobFollowsTheSearches", "bob"},
                                     {"DISABLED_CatIsMatchedWithThePair", "cat"}});
}

// ---- Scene 3: a decline, a withdrawal, and a cancellation that the joined invitee hears.

TEST(LDMatchmakerSceneDevice, DISABLED_AnnInvitesThreeAndCancels) {
    ASSERT_FALSE(sceneSignIn().empty());
    std::string bob = scenePlayerOf("bob");
    std::string cat = scenePlayerOf("cat");
    std::string dan = scenePlayerOf("dan");
    askFriends({"bob", "cat", "dan"});

    Presented shown(make<LDMatchmakerViewController>(sceneRequest(2, 4)));
    shown.invite({"bob", "cat", "dan"}, editedMessage);
    if (HasFatalFailure())
        return;
    // Bob answers only after "ann-invited" and Cat never answers, so both must stand at invited.
    // Dan accepts as soon as his invitation arrives and may already be further, hence 2 or more
    // for him.
    ASSERT_TRUE(shown.until([&] {
        return shown.statusIn(bob) == statusOf(LDInviteStatus::invited) &&
               shown.statusIn(cat) == statusOf(LDInviteStatus::invited) && shown.statusIn(dan) >= 2;
    })) << "all three are invited";
    sceneLeave("ann-invited");

    // Bob declines: his row says so and empties on the screen's clock; he is not offered again.
    ASSERT_TRUE(shown.until([&] { return shown.statusIn(bob) == statusOf(LDInviteStatus::declined); }));
    // Read at once after the wait, because the row keeps this text only until the screen's clock
    // empties it.
    EXPECT_EQ(shown.rowText(bob), LDLocalizedString("DECLINED_INVITE_LABEL"));
    ASSERT_TRUE(shown.until([&] { return !shown.slotOf(bob); })) << "the declined row empties";
    EXPECT_EQ(shown.body()->invitedFriends().size(), 4u) << "the slot stays, empty";
    ASSERT_TRUE(shown.body()->friendPlayers());
    for (const auto& player : *shown.body()->friendPlayers())
        EXPECT_NE(player->playerID(), bob) << "Bob is not offered again";

    // Cat's invitation is withdrawn with two taps on her row's button, once the emptied row has moved.
    for (int i = 0; i < 10; ++i)
        shown.driver.advance(0.1);
    auto catRow = shown.indexOf(cat);
    ASSERT_TRUE(catRow);
    Ref<LDMatchmakerPlayerCellContents> row = shown.row(*catRow);
    ASSERT_TRUE(row && row->inviteButton());
    // The button is kept so that the second tap surely goes to the one that was tapped first.
    Ref<LDInviteButton> button = row->inviteButton();
    ASSERT_TRUE(shown.driver.tap(button));
    EXPECT_TRUE(row->showingConfirmButton());
    EXPECT_EQ(shown.statusIn(cat), statusOf(LDInviteStatus::invited)) << "one tap only asks";
    // Gives the button time to change to its confirming form before it is tapped again.
    shown.driver.advance(0.3);
    ASSERT_TRUE(shown.driver.tap(button));
    // Checked without a wait: the second tap itself empties the slot.
    EXPECT_FALSE(shown.slotOf(cat)) << "the withdrawn slot empties";
    ASSERT_TRUE(shown.body()->friendPlayers());
    // This differs from a decline: a player who declined is no longer offered, while one whose
    // invitation was withdrawn comes back into the list.
    EXPECT_TRUE(std::any_of(shown.body()->friendPlayers()->begin(), shown.body()->friendPlayers()->end(),
                            [&](const Ref<LDPlayer>& player) { return player->playerID() == cat; }))
        << "Cat may be invited again";
    // Cat must see her invitation vanish before Ann cancels everything; otherwise the cancellation
    // could be what removed it.
    sceneAwait("cat-withdrawn");

    ASSERT_TRUE(shown.until([&] { return shown.statusIn(dan) == statusOf(LDInviteStatus::ready); })) << "Dan joins";
    ASSERT_TRUE(shown.tapText("Cancel"));
    // The game is told within the tap, so no wait is needed.
    EXPECT_EQ(shown.game->lines, std::vector<std::string>{"cancelled"});
    sceneLeave("ann-cancelled");
    sceneAwait("dan-done");
    // Dan has finished by now, and the clock is moved on so that a second cancellation arriving
    // late would still be counted.
    shown.driver.advance(5);
    EXPECT_EQ(shown.game->count("cancelled"), 1u);
    // The other three devices wait for this marker at their end, so none of them goes away while
    // Ann still checks her screen.
    sceneLeave("ann-done");
}

TEST(LDMatchmakerSceneDevice, DISABLED_BobDeclines) {
    ASSERT_FALSE(sceneSignIn().empty());
    acceptFriendRequest("ann");
    // Bob holds his answer back until Ann has seen his row as invited; a quicker decline would
    // skip the state she waits for.
    sceneAwait("ann-invited");
    answerInvitation("ann", editedMessage, "decline");
    sceneAwait("ann-done");
}

TEST(LDMatchmakerSceneDevice, DISABLED_CatSeesHerInvitationWithdrawn) {
    ASSERT_FALSE(sceneSignIn().empty());
    acceptFriendRequest("ann");
    // The invitation has to be seen first, since its absence proves something only after it was
    // there.
    ASSERT_TRUE(sceneRunUntil([] { return bool(pendingInvitation("ann", editedMessage)); })) << "invited";
    ASSERT_TRUE(sceneRunUntil([] { return !pendingInvitation("ann", editedMessage); })) << "the invitation disappears";
    sceneLeave("cat-withdrawn");
    sceneAwait("ann-done");
}

TEST(LDMatchmakerSceneDevice, DISABLED_DanJoinsAndIsToldOfTheCancellation) {
    ASSERT_FALSE(sceneSignIn().empty());
    acceptFriendRequest("ann");
    Ref<LDInvite> invite = acceptInvitation("ann", editedMessage);
    ASSERT_TRUE(invite);
    Presented shown(make<LDMatchmakerViewController>(invite));
    // The limit is long because Ann goes through Bob's decline and Cat's withdrawal before she
    // cancels, and the alert comes only then.
    ASSERT_TRUE(shown.until([&] { return !shown.driver.shownAlerts().empty(); }, std::chrono::seconds(180)))
        << "the cancellation is shown";
    auto alert = std::dynamic_pointer_cast<SysAlertView>(shown.driver.shownAlerts().back());
    ASSERT_TRUE(alert);
    // An invite without its player gives an empty name here and is reported by the assertion that
    // follows.
    std::string inviter = invite->invitingPlayer() ? invite->invitingPlayer()->displayName().value_or("") : "";
    ASSERT_TRUE(invite->invitingPlayer());
    EXPECT_EQ(invite->invitingPlayer()->alias(), "ann") << "the inviter is named";
    // The inviter's cancelled message names the inviter; its link going down afterwards changes nothing.
    EXPECT_EQ(alert->title(), SysFormat(LDLocalizedString("GAME_INVITE_CANCELLED_ALERT_HEADER_ALIAS_FORMAT"), inviter));
    EXPECT_TRUE(shown.game->lines.empty()) << "the game hears of it when the player has seen it";
    // Pressing OK is what lets the game hear of the cancellation; up to here its lines were empty.
    ASSERT_TRUE(shown.driver.pressAlertButton(LDLocalizedString("OK_BUTTON")));
    ASSERT_TRUE(shown.until([&] { return !shown.game->lines.empty(); }));
    sceneAwait("ann-cancelled");
    // By now Ann's side has ended too. The clock runs on so that a second cancellation, for
    // instance after the link went down, would show in the lines.
    shown.driver.advance(5);
    EXPECT_EQ(shown.game->lines, std::vector<std::string>{"cancelled"});
    // Ann waits for this before her own final count, and this device then stays until she is done.
    sceneLeave("dan-done");
    sceneAwait("ann-done");
}

TEST_F(LDMatchServiceScene, ADeclineAWithdrawalAndACancellationReachTheRowsAndTheJoinedInvitee) {
    addAccounts({"ann", "bob", "cat", "dan"});
    // All four run at the same time and are kept in step only by the marker files, so every marker
    // awaited in one of these tests must be left by another.
    play("LDMatchmakerSceneDevice", {{"DISABLED_AnnInvitesThreeAndCancels", "ann"},
                                     {"DISABLED_BobDeclines", "bob"},
                                     {"DISABLED_CatSeesHerInvitationWithdrawn", "cat"},
                                     {"DISABLED_DanJoinsAndIsToldOfTheCancellation", "dan"}});
}
