// The turn-based match list over the scripted daemon: how matches are grouped and what their rows say,
// the status view, the list screen's answers to selections, swipes and loads, and the public screen.

#include "multiplayer/LDTurnBasedFixture.h"

#include "ludora/controls/LDInviteButton.h"
#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/core/LDWhenString.h"
#include "ludora/core/daemon/LDPlayerAuthentication.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysDelayedPerform.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchCellContents.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesDataSource.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesSection.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewControllerDelegate.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"
#include "ludora/tables/LDViewControllerAdditions.h"

#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysPropertyList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>

using namespace ludora;

namespace {

// Gives the ids in the order the section holds its matches, so comparing the result checks the
// sorting as well as the grouping. A match without an id still takes a place, as "?", and so makes
// a comparison fail instead of dropping out unseen.
std::vector<std::string> idsOf(const Ref<LDTurnBasedMatchesSection>& section) {
    std::vector<std::string> ids;
    for (const auto& match : section->matches())
        ids.push_back(match->matchID().value_or("?"));
    return ids;
}

// Changes the record it is given and hands the same one back, so a call can wrap LDMatchRecord
// inside a list. Without a last turn the record keeps whatever date it already had.
Ref<LDTurnBasedMatchInternal> withStatus(Ref<LDTurnBasedMatchInternal> record, const char* status,
                                         std::optional<double> lastTurn = std::nullopt) {
    record->status = status;
    if (lastTurn)
        record->lastTurnDate = SysDate{*lastTurn};
    return record;
}

Ref<LDPlayerInternal> profile(const std::string& id, const std::string& alias) {
    return playerRecord(id, alias);
}

// The game's side of the public screen. It only records what it is told, in the order it is told,
// and does nothing in return: a quit is noted here but no turn is ended, so any request the daemon
// sees comes from the screens and not from the game.
class Game : public LDTurnBasedMatchmakerViewControllerDelegate {
public:
    void turnBasedMatchmakerViewControllerWasCancelled(const Ref<LDTurnBasedMatchmakerViewController>&) override {
        ++cancelled;
    }
    void turnBasedMatchmakerViewControllerDidFailWithError(const Ref<LDTurnBasedMatchmakerViewController>&,
                                                           const Ref<SysError>& error) override {
        errors.push_back(error);
    }
    void turnBasedMatchmakerViewControllerDidFindMatch(const Ref<LDTurnBasedMatchmakerViewController>&,
                                                       const Ref<LDTurnBasedMatch>& match) override {
        found.push_back(match);
    }
    void turnBasedMatchmakerViewControllerPlayerQuitForMatch(const Ref<LDTurnBasedMatchmakerViewController>&,
                                                             const Ref<LDTurnBasedMatch>& match) override {
        quit.push_back(match);
    }
    int cancelled = 0;
    std::vector<Ref<SysError>> errors;
    std::vector<Ref<LDTurnBasedMatch>> found, quit;
};

class LDTurnBasedListTest : public LDTurnBasedTest {
protected:
    /// The service's list: summaries, the records of the asked matches, and profiles.
    void serve(std::vector<Ref<LDTurnBasedMatchInternal>> records, std::int64_t detailsError = 0) {
        // Profiles exist for ann and bob only. Tests seat "G:zed" when they need a player the list
        // cannot name.
        auto profiles = std::vector{profile("G:ann", "ann"), profile("G:bob", "bob")};
        answerByKey(
            [records, detailsError, profiles](const std::string& key, const SysDictionary& body) -> Ref<LDResponse> {
                // Summaries are answered even when detailsError is set, so such a load gets past
                // its first step and fails at the second.
                if (key == "ld-tb-find-sessions")
                    return LDAnswerOfRecords(records);
                if (key == "ld-tb-get-session") {
                    if (detailsError)
                        return LDAnswerOfError(detailsError);
                    std::vector<Ref<LDTurnBasedMatchInternal>> asked;
                    // The pointers taken below point into this value, so it has to live until the
                    // loops are done.
                    SysValue whole(body);
                    const SysValue* value = whole["session-ids"];
                    const SysArray* ids = value ? value->array() : nullptr;
                    // The answer follows the order of the served records, not that of the ids
                    // asked for. Ids that match no record are passed over, and a body without an
                    // id array gives an empty list, not an error.
                    for (const auto& record : records)
                        for (const auto& id : ids ? *ids : SysArray{})
                            if (id.string() && *id.string() == record->sessionID)
                                asked.push_back(record);
                    return LDAnswerOfRecords(asked);
                }
                if (key == "ld-get-profile-info")
                    return LDAnswerOfRecords(profiles);
                // Accepting, declining, resigning and removing have no script here, so these
                // records never change: a later load is served the same matches again, whatever
                // was done to them.
                return nullptr;
            });
    }
    /// The public screen presented over a game's root, its first load done.
    Ref<LDTurnBasedMatchmakerViewController> present(SysUIDriver& driver, Ref<LDMatchRequest> request = nullptr) {
        // Two players at least and at most makes a valid request. A test that wants the screen to
        // refuse its request passes its own.
        if (!request) {
            request = make<LDMatchRequest>();
            request->setMinPlayers(2);
            request->setMaxPlayers(2);
        }
        auto screen = make<LDTurnBasedMatchmakerViewController>(request);
        // The delegate has to be set before the screen is presented, because a bad request is
        // reported as the screen appears, and that happens before this method returns.
        screen->setTurnBasedMatchmakerDelegate(game);
        auto root = make<SysViewController>();
        driver.window()->setRootViewController(root);
        root->presentViewControllerAnimatedCompletion(screen, false);
        settle(driver);
        return screen;
    }
    // One answer can lead to another request or to a delayed refresh, so a single wait is not
    // enough. Five rounds of emptying the request queue and moving the driver's clock by 0.3 s
    // cover 1.5 s, and each step is longer than the 0.25 s by which a refresh after a removal is
    // put off. The final render leaves the views ready to be tapped or measured.
    void settle(SysUIDriver& driver) {
        for (int i = 0; i < 5; ++i) {
            idle();
            driver.advance(0.3);
        }
        driver.render();
    }
    // Sections count as the table does: 1 holds invitations, 2 the local player's turns, 3 the
    // turns of others and 4 the finished matches. The result is null when the section has no such
    // row, so a test can assert on it directly.
    static Ref<LDTurnBasedMatchCellContents> rowAt(const Ref<LDTurnBasedMatchesViewController>& list,
                                                   std::size_t section, std::size_t row) {
        SysIndexPath path = SysIndexPath::forRowInSection(row, section);
        Ref<SysTableView> table = list->tableView();
        // Checked before scrolling, so that the table is never asked to go to a row it does not
        // have.
        if (row >= table->numberOfRowsInSection(section))
            return nullptr;
        // The row is brought into view and laid out first, since a table has cells only for rows
        // on display. Without this a row low in a long list could come back null although it is
        // listed.
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(path, SysTableViewScrollPosition::none, false);
        table->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<LDTableViewCell>(table->cellForRowAtIndexPath(path));
        return cell ? std::dynamic_pointer_cast<LDTurnBasedMatchCellContents>(cell->contents()) : nullptr;
    }
    // Waits for the requests alone and does not move the driver's clock, so delayed work stays
    // pending. A request whose answer is held counts as under way, so tests that hold one wait for
    // something more exact. The outcome of the wait is not checked here.
    static void idle() {
        LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
    }

    // Made anew for each test, but shared by all the screens one test presents, so its counts add
    // up across the rounds of a loop.
    std::shared_ptr<Game> game = std::make_shared<Game>();
};

// Feeds nine records straight into the data source, with no daemon or table, and reads back the
// four sections. The dates are mixed on purpose so that the order of adding never matches the
// expected order by chance.
TEST_F(LDTurnBasedListTest, MatchesAreGroupedByWhoseTurnItIsNewestFirst) {
    auto source = make<LDTurnBasedMatchesDataSource>();
    std::vector<Ref<LDTurnBasedMatch>> matches;
    auto add = [&](Ref<LDTurnBasedMatchInternal> record) {
        matches.push_back(make<LDTurnBasedMatch>(record));
    };
    // The match is still active, but the local seat is not, and that is enough to list it as
    // finished. Its date of 50 puts it below "ended", which has 60.
    add(withStatus(LDMatchRecord("done-by-me", {{"G:me", "Inactive"}, {"G:ann"}}, 1), "Active", 50));
    // The local seat is both invited and the one to move. The invitation decides, so this must not
    // turn up among the player's own turns.
    add(withStatus(LDMatchRecord("invited", {{"G:me", "Invited"}, {"G:ann"}}, 0), "Active", 10));
    add(withStatus(LDMatchRecord("mine-old", {{"G:me"}, {"G:ann"}}, 0), "Active", 20));
    // A match still looking for players counts as the player's turn when the local seat is
    // current, just like an active one.
    add(withStatus(LDMatchRecord("mine-new", {{"G:me"}, {"G:bob"}}, 0), "Matching", 30));
    // The seat to move has no player yet, which puts the match with the turns of others.
    add(withStatus(LDMatchRecord("open-seat", {{"G:me"}, {std::nullopt, "Matching"}}, 1), "Active", 5));
    // Index 7 lies beyond the two seats, so nobody is to move. The match must still be listed, and
    // the section for other players' turns takes it.
    add(withStatus(LDMatchRecord("no-current", {{"G:me"}, {"G:ann"}}, 7), "Active", 6));
    add(withStatus(LDMatchRecord("anns", {{"G:me"}, {"G:ann"}}, 1), "Active", 40));
    add(withStatus(LDMatchRecord("ended", {{"G:me", "Inactive"}, {"G:ann", "Inactive"}}, 0), "Complete", 60));
    // This has the newest date of all, so it would head any section that let it in. It is the one
    // record of the nine that the count of 8 leaves out.
    add(withStatus(LDMatchRecord("strange", {{"G:me"}}), "Whatever", 70));
    bool called = false;
    source->matchesLoadedWithCompletionHandler(matches, [&] { called = true; });
    // The main loop has not run since the call, so the handler can only have been called from
    // inside it.
    EXPECT_TRUE(called) << "at once";
    EXPECT_EQ(idsOf(source->invitationSection()), std::vector<std::string>{"invited"});
    EXPECT_EQ(idsOf(source->yourTurnSection()), (std::vector<std::string>{"mine-new", "mine-old"}));
    EXPECT_EQ(idsOf(source->otherTurnSection()), (std::vector<std::string>{"anns", "no-current", "open-seat"}));
    EXPECT_EQ(idsOf(source->finishedSection()), (std::vector<std::string>{"ended", "done-by-me"}));
    EXPECT_EQ(source->loadedMatchCount(), 8) << "an unknown status is shown nowhere";

    const Ref<LDTurnBasedMatchesSection>& invitations = source->invitationSection();
    EXPECT_EQ(invitations->sectionHeaderTitleInTableView(nullptr),
              LDLocalizedString("TURN_BASED_MATCHMAKER_SECTION_HEADER_CURRENT_INVITED"));
    EXPECT_EQ(invitations->sectionHeaderHeightInTableView(nullptr), 42.0);
    EXPECT_EQ(invitations->swipeDeleteConfirmTitleInTableView(nullptr),
              LDLocalizedString("TURN_BASED_MATCHMAKER_DECLINE"));
    // No list at all is treated as an empty one, and a null handler is accepted.
    source->matchesLoadedWithCompletionHandler(std::nullopt, nullptr);
    EXPECT_EQ(source->loadedMatchCount(), 0);
    EXPECT_FALSE(invitations->sectionHeaderTitleInTableView(nullptr)) << "no header over no matches";
    EXPECT_EQ(invitations->sectionHeaderHeightInTableView(nullptr), 0.0);
}

// The source keeps the players it has fetched. The first round has to ask the daemon, the second
// is answered from what is kept, and both must call the handler later, so that callers can rely on
// one order of events.
TEST_F(LDTurnBasedListTest, PlayersAreAskedForOnceAndTheHandlerAlwaysRunsLater) {
    serve({});
    auto source = make<LDTurnBasedMatchesDataSource>();
    // One seat is the local player, one is ann and one is still empty. The empty seat has no id to
    // look up and must not hold back the handler.
    std::vector matches{LDMatchOf("S1", {{"G:me"}, {"G:ann"}, {std::nullopt, "Matching"}})};
    for (int round = 0; round < 2; ++round) {
        bool called = false;
        source->loadPlayersForMatchesWithCompletionHandler(matches, [&] { called = true; });
        EXPECT_FALSE(called) << "never before the call returns";
        ASSERT_TRUE(LDRunMainUntil([&] { return called; }));
    }
    // Counted over both rounds: a second request would mean that the kept players were ignored.
    EXPECT_EQ(requestsFor("ld-get-profile-info").size(), 1u) << "known players are not asked for again";
    ASSERT_TRUE(source->players()->count("G:ann"));
    EXPECT_EQ(source->players()->at("G:ann")->alias(), "ann");
}

TEST_F(LDTurnBasedListTest, RowsNameThePlayerThatMattersAndSayWhoseTurnItIs) {
    auto players = std::make_shared<LDTurnBasedPlayers>();
    (*players)["G:ann"] = make<LDPlayer>(profile("G:ann", "ann"));
    auto annName = *(*players)["G:ann"]->displayName();
    // The 100 given on ann's seat must not reach the top line, which is expected to say that no
    // turn was played: that line goes by the date of the match, not by those of its seats.
    auto invitation = LDMatchRecord("I", {{"G:ann", "Active", 0, 100}, {"G:me", "Invited"}}, 1);
    invitation->participants->at(1)->invitedBy = "G:ann";
    auto invitationWithMessage = LDMatchRecord("I2", {{"G:ann"}, {"G:me", "Invited"}}, 1);
    invitationWithMessage->participants->at(1)->invitedBy = "G:ann";
    invitationWithMessage->participants->at(1)->inviteMessage = "Play with me";
    // The inviter is not among the known players, so the row falls back to the automatch name and
    // the anonymous player.
    auto strangersInvitation = LDMatchRecord("I3", {{"G:zed"}, {"G:me", "Invited"}}, 1);
    strangersInvitation->participants->at(1)->invitedBy = "G:zed";
    auto mine = LDMatchRecord("Y", {{"G:me", "Active", 0, 100}, {"G:ann", "Active", 0, 200}}, 0);
    auto theirs = LDMatchRecord("T", {{"G:me"}, {"G:zed"}}, 1);
    auto theirsKnown = LDMatchRecord("T2", {{"G:me"}, {"G:ann"}}, 1);
    // A message on the match takes the place of the standard text on the last line.
    theirsKnown->message = "Your move, I think";
    // The local player has won here, so the row speaks of "me" and shows no player at all. It is
    // the one case that expects a null player.
    auto won = LDMatchRecord("W", {{"G:me", "Inactive", LDTurnBasedMatchOutcomeWon}, {"G:ann", "Inactive", 3}});
    auto lostToStranger =
        LDMatchRecord("L", {{"G:me", "Inactive", 3}, {"G:zed", "Inactive", LDTurnBasedMatchOutcomeWon}});
    // Whatever the variable is called, ann is the winner in this record and the local player is
    // not, which is why the row is expected to show ann.
    auto wonWithMessage =
        LDMatchRecord("M", {{"G:me", "Inactive", 3}, {"G:ann", "Inactive", LDTurnBasedMatchOutcomeWon}});
    wonWithMessage->message = "Good game";
    std::string never = LDLocalizedString("TURN_BASED_LAST_PLAYED_NO_TURN");
    // The only record here given a last turn, so the only row whose top line is the dated text.
    // Both the expected text and the row start from this same stored date.
    won->lastTurnDate = SysDate::now();
    // Taken from seat 1, the winning stranger, not from the local seat. The outcome on the last
    // line is therefore the winner's, in step with the name above it.
    auto lost = make<LDTurnBasedParticipant>(lostToStranger->participants->at(1));

    const struct {
        Ref<LDTurnBasedMatchInternal> record;
        LDTurnBasedSectionStyle style;
        std::string top, name, message;
        Ref<LDPlayer> shown;
    } cases[] = {
        {invitation, LDTurnBasedSectionStyle::invitations, never, annName, LDLocalizedString("TURN_BASED_YOUR_TURN"),
         (*players)["G:ann"]},
        {invitationWithMessage, LDTurnBasedSectionStyle::invitations, never, annName, "Play with me",
         (*players)["G:ann"]},
        {strangersInvitation, LDTurnBasedSectionStyle::invitations, never, LDLocalizedString("AUTO_MATCH_PLAYER"),
         LDLocalizedString("TURN_BASED_YOUR_TURN"), LDPlayer::anonymousPlayer()},
        {mine, LDTurnBasedSectionStyle::yourTurn, never, annName, LDLocalizedString("TURN_BASED_YOUR_TURN"),
         (*players)["G:ann"]},
        {theirs, LDTurnBasedSectionStyle::theirTurn, never, LDLocalizedString("AUTO_MATCH_PLAYER"),
         LDLocalizedString("TURN_BASED_OTHER_TURN_UNKNOWN"), LDPlayer::anonymousPlayer()},
        {theirsKnown, LDTurnBasedSectionStyle::theirTurn, never, annName, "Your move, I think", (*players)["G:ann"]},
        {won, LDTurnBasedSectionStyle::finished,
         SysFormat(LDLocalizedString("TURN_BASED_LAST_PLAYED_FORMAT"),
                   LDAbsoluteTimeAsWhenString(won->lastTurnDate->secondsSince1970)),
         LDLocalizedString("TURN_BASED_OUTCOME_ME"),
         make<LDTurnBasedParticipant>(won->participants->at(0))->matchOutcomeString(), nullptr},
        {lostToStranger, LDTurnBasedSectionStyle::finished, never,
         LDLocalizedString("TURN_BASED_OUTCOME_ANOTHER_PLAYER"), lost->matchOutcomeString(),
         LDPlayer::anonymousPlayer()},
        {wonWithMessage, LDTurnBasedSectionStyle::finished, never, annName, "Good game", (*players)["G:ann"]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.record->sessionID);
        // A fresh row for each case, so nothing can be left over from the one before, such as a
        // player shown where null is expected.
        auto row = LDTurnBasedMatchCellContents::turnBasedMatchCellContentWithTheme(LDUITheme::sharedTheme());
        row->setPlayers(players);
        row->setSectionStyle(c.style);
        row->setMatch(make<LDTurnBasedMatch>(c.record));
        // The lines are read after this call, which comes once players, style and match are all
        // set, since the texts depend on the three together.
        row->updateLines();
        EXPECT_EQ(row->lineAtIndex(0)->text(), c.top);
        EXPECT_EQ(row->lineAtIndex(1)->text(), c.name);
        EXPECT_EQ(row->lineAtIndex(2)->text(), c.message);
        // Compares the objects and not their ids: the row has to hand out the very player from the
        // shared map, or the one shared anonymous player.
        EXPECT_EQ(row->player(), c.shown);
    }
}

// Calls the source as a table would, before and after a load, with a null table. The same status
// view is used throughout, so each call must also undo what the one before left on it.
TEST_F(LDTurnBasedListTest, TheStatusViewSaysWhenThereAreNoMatchesAndWhy) {
    SysUIDriver driver;
    auto source = make<LDTurnBasedMatchesDataSource>();
    auto status = make<LDBackgroundView>();
    driver.window()->addSubview(status);
    source->tableViewUpdateStatusViewBeforeLoading(nullptr, status);
    // The spinner is looked for after a little time has passed, not straight after the call.
    driver.advance(0.3);
    EXPECT_TRUE(status->loading());
    // A null error means the load went well, so an empty source shows the plain text about having
    // no matches.
    source->tableViewUpdateStatusViewAfterLoadingWithError(nullptr, status, nullptr);
    EXPECT_FALSE(status->loading());
    EXPECT_EQ(status->status(), LDLocalizedString("TURN_BASED_NO_TURNS_STATUS"));
    EXPECT_EQ(status->info(), LDLocalizedString("TURN_BASED_NO_TURNS_INFO"));
    auto failure = userErrorForCodeUnderlyingError(LDErrorCode::CommunicationsFailure);
    source->tableViewUpdateStatusViewAfterLoadingWithError(nullptr, status, failure);
    EXPECT_NE(status->info(), LDLocalizedString("TURN_BASED_NO_TURNS_INFO")) << "the error's own text";

    source->matchesLoadedWithCompletionHandler(std::vector{LDMatchOf("S", {{"G:me"}})}, nullptr);
    source->tableViewUpdateStatusViewBeforeLoading(nullptr, status);
    // The same wait as for the empty source above. Without it a spinner that comes up late would
    // go unnoticed.
    driver.advance(0.3);
    EXPECT_FALSE(status->loading()) << "no spinner over listed matches";
}

// The summaries arrive and name a match, then its details fail. The screen has to tell this apart
// from a player who has no matches.
TEST_F(LDTurnBasedListTest, AFailedDetailsLoadIsReportedNotShownAsAnEmptyList) {
    serve({LDMatchRecord("S1", {{"G:me"}, {"G:ann"}})}, int(LDErrorCode::CommunicationsFailure));
    SysUIDriver driver;
    auto screen = present(driver);
    auto list = screen->privateViewController();
    auto status = std::dynamic_pointer_cast<LDBackgroundView>(list->tableView()->backgroundView());
    ASSERT_TRUE(status);
    // The heading is the same as for an empty list; the failure shows in the text beneath it.
    EXPECT_EQ(status->status(), LDLocalizedString("TURN_BASED_NO_TURNS_STATUS"));
    EXPECT_NE(status->info(), LDLocalizedString("TURN_BASED_NO_TURNS_INFO"));

    Ref<SysError> reported;
    bool done = false;
    // Loads the details once more, straight from the source, to see that the error also reaches
    // the caller and not just the status view.
    list->matchesDataSource()->loadMatchDetailsWithCompletionHandler([&](const Ref<SysError>& error) {
        reported = error;
        done = true;
    });
    ASSERT_TRUE(LDRunMainUntil([&] { return done; }));
    ASSERT_TRUE(reported);
    // The number the daemon answered with must come through unchanged as the error's code.
    EXPECT_EQ(reported->code(), int(LDErrorCode::CommunicationsFailure));
}

TEST_F(LDTurnBasedListTest, TheListShowsItsMatchesAndCountsTheGamesUnderWay) {
    // The local seat is the one to move, so the match lands in section 1 and not among the turns
    // of others, where an invitation out of turn goes.
    auto invitation = LDMatchRecord("I", {{"G:ann"}, {"G:me", "Invited"}}, 1);
    invitation->participants->at(1)->invitedBy = "G:ann";
    invitation->participants->at(1)->inviteMessage = "Fancy a game?";
    // Three matches are listed but only "Y" is in play, so the title takes the singular text with
    // "1".
    serve({invitation, LDMatchRecord("Y", {{"G:me"}, {"G:ann"}}, 0),
           withStatus(LDMatchRecord("F", {{"G:me", "Inactive", 2}, {"G:ann", "Inactive", 3}}), "Complete")});
    SysUIDriver driver;
    auto screen = present(driver);
    auto list = screen->privateViewController();
    EXPECT_EQ(list->navigationItem()->title(),
              SysFormat(LDLocalizedString("TURN_BASED_MATCHMAKER_GAMES_SINGULAR"), "1"))
        << "invitations and finished matches are not under way";
    auto row = rowAt(list, 1, 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->lineAtIndex(2)->text(), "Fancy a game?");
    // The invitation carries just an id. The name shows that the inviter's profile was fetched and
    // given to the row.
    EXPECT_EQ(row->lineAtIndex(1)->text(), list->matchesDataSource()->players()->at("G:ann")->displayName());
    EXPECT_TRUE(rowAt(list, 2, 0));
    EXPECT_TRUE(rowAt(list, 4, 0));

    // The alert reads the invitation from the local player's seat.
    ASSERT_TRUE(driver.tap(row));
    settle(driver);
    ASSERT_EQ(driver.shownAlerts().size(), 1u);
    auto alert = std::dynamic_pointer_cast<SysAlertView>(driver.shownAlerts()[0]);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), SysFormat(LDLocalizedString("TURN_BASED_MATCHMAKER_INIVATION_ALERT_TITLE"),
                                        *list->matchesDataSource()->players()->at("G:ann")->displayName()));
    EXPECT_EQ(alert->message(), "Fancy a game?");
    ASSERT_TRUE(driver.pressAlertButton(LDLocalizedString("ACCEPT_INVITE_BUTTON_TITLE")));
    settle(driver);
    // Accepting sends one request, and after its answer the match is passed to the game. Either
    // half alone would leave the player in a match the game never opens, or the other way round.
    EXPECT_EQ(requestsFor("ld-tb-accept").size(), 1u);
    ASSERT_EQ(game->found.size(), 1u);
    EXPECT_EQ(game->found[0]->matchID(), "I");
}

TEST_F(LDTurnBasedListTest, AListOfOnlyFinishedMatchesOrInvitationsDoesNotSayThereAreNoGames) {
    // The title counts the games in play only, so its text must say so: a list that shows a match
    // under a title of plain "no games" reads as broken.
    auto invitation = LDMatchRecord("I", {{"G:ann"}, {"G:me", "Invited"}}, 1);
    invitation->participants->at(1)->invitedBy = "G:ann";
    auto finished = withStatus(LDMatchRecord("F", {{"G:me", "Inactive", 2}, {"G:ann", "Inactive", 3}}), "Complete");
    struct Case {
        const char* name;
        Ref<LDTurnBasedMatchInternal> record;
        std::size_t section;
    };
    // Each round puts one record on the service and looks for it in the section it belongs to: 4
    // for the finished match, 1 for the invitation.
    for (const Case& c : {Case{"finished only", finished, 4}, Case{"invitation only", invitation, 1}}) {
        SCOPED_TRACE(c.name);
        serve({c.record});
        // A new driver each round gives a new window, so the second list cannot inherit rows or a
        // status from the first.
        SysUIDriver driver;
        auto screen = present(driver);
        auto list = screen->privateViewController();
        EXPECT_TRUE(rowAt(list, c.section, 0)) << "the match is listed";
        auto status = std::dynamic_pointer_cast<LDBackgroundView>(list->tableView()->backgroundView());
        ASSERT_TRUE(status);
        EXPECT_NE(status->status(), LDLocalizedString("TURN_BASED_NO_TURNS_STATUS")) << "no status over a listed match";
        EXPECT_EQ(list->navigationItem()->title(), LDLocalizedString("TURN_BASED_MATCHMAKER_GAMES_ZERO"));
        // The line above would hold for any text stored under the key. This one pins the wording
        // itself, so a change to the localized string has to be made here too.
        EXPECT_EQ(list->navigationItem()->title(), "No games in play");
        driver.savePNG(std::string("turnbased-list-") + (c.section == 4 ? "finished" : "invited") + "-only.png");
        screen->dismissViewControllerAnimatedCompletion(false);
    }
}

// Both matches have ann or zed to move, so they stand among the turns of others. Reading the seat
// to move instead of the local one would find neither inviter nor message.
TEST_F(LDTurnBasedListTest, AnInvitationOutOfTurnIsReadFromTheLocalSeat) {
    // Invited into a match in which someone else is to move: the inviter and message are on the local seat.
    auto joining = LDMatchRecord("J", {{"G:ann"}, {"G:me", "Invited"}}, 0);
    joining->participants->at(1)->invitedBy = "G:ann";
    joining->participants->at(1)->inviteMessage = "Join us";
    // Has neither a known inviter nor a message, so both halves of the alert fall back to their
    // standard texts.
    auto stranger = LDMatchRecord("S", {{"G:zed"}, {"G:me", "Invited"}}, 0);
    stranger->participants->at(1)->invitedBy = "G:zed";
    serve({joining, stranger});
    SysUIDriver driver;
    auto screen = present(driver);
    auto list = screen->privateViewController();
    // A reference to the section's own list, which may be filled again as the answers come in.
    // Each round therefore looks its match up afresh by id.
    const auto& theirs = list->matchesDataSource()->otherTurnSection()->matches();
    ASSERT_EQ(theirs.size(), 2u);
    const struct {
        std::string matchID, title, message;
    } cases[] = {
        {"J",
         SysFormat(LDLocalizedString("TURN_BASED_MATCHMAKER_INIVATION_ALERT_TITLE"),
                   *list->matchesDataSource()->players()->at("G:ann")->displayName()),
         "Join us"},
        {"S",
         SysFormat(LDLocalizedString("TURN_BASED_MATCHMAKER_INIVATION_ALERT_TITLE"),
                   LDLocalizedString("AUTO_MATCH_PLAYER")),
         LDLocalizedString("TURN_BASED_MATCHMAKER_INIVATION_ALERT_DEFAULT_MESSAGE")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.matchID);
        // The match is copied out of the list, so it stays alive while declining it causes the
        // list to load again.
        auto match =
            *std::find_if(theirs.begin(), theirs.end(), [&](const auto& m) { return m->matchID() == c.matchID; });
        list->didSelectMatch(match);
        // In the second round this also shows that the first alert was taken down when its button
        // was pressed.
        ASSERT_EQ(driver.shownAlerts().size(), 1u);
        auto alert = std::dynamic_pointer_cast<SysAlertView>(driver.shownAlerts()[0]);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), c.title);
        EXPECT_EQ(alert->message(), c.message);
        ASSERT_TRUE(driver.pressAlertButton(LDLocalizedString("DECLINE_INVITE_BUTTON_TITLE")));
        settle(driver);
    }
    EXPECT_EQ(requestsFor("ld-tb-decline").size(), 2u);
}

// A sign-in can change whose matches are listed, so its notice must cause a load of its own even
// when one has just begun. The second half empties the list and checks that the next update puts
// it back together.
TEST_F(LDTurnBasedListTest, ASignInNoticeLoadsAgainAndAResetListAttachesItsDataAgain) {
    serve({LDMatchRecord("Y", {{"G:me"}, {"G:ann"}}, 0)});
    SysUIDriver driver;
    auto screen = present(driver);
    auto list = screen->privateViewController();
    // Drops the requests of the first load, so the count below covers the two that follow: one for
    // the update begun by hand and one for the notice.
    daemon->clearRequests();
    // An update has just begun (as one does while a sign-in runs); the notice must not be taken for it.
    ludora::_ldSetContentsNeedUpdateWithHandler(list, nullptr);
    SysNotificationCenter::defaultCenter().post(LDPlayerAuthenticationDidChangeNotificationName,
                                                LDLocalPlayer::localPlayer());
    settle(driver);
    EXPECT_EQ(requestsFor("ld-tb-find-sessions").size(), 2u);

    list->_ldResetContents();
    EXPECT_EQ(list->matchesDataSource()->loadedMatchCount(), 0);
    // The reset takes the source off the table as well as emptying it, so the update that follows
    // has to attach it again or the table would stay blank.
    EXPECT_FALSE(list->sectionDataSource());
    ludora::_ldForceNextContentUpdate(list);
    ludora::_ldSetContentsNeedUpdateWithHandler(list, nullptr);
    settle(driver);
    // The same source object comes back, not a new one, so references that others hold to it stay
    // good.
    EXPECT_EQ(list->sectionDataSource(), list->matchesDataSource());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(2), 1u);
}

TEST_F(LDTurnBasedListTest, ReloadingTheSectionsEndsADeleteConfirmationAtOnce) {
    serve({LDMatchRecord("Y", {{"G:me"}, {"G:ann"}}, 0), LDMatchRecord("Z", {{"G:me"}, {"G:bob"}}, 0)});
    SysUIDriver driver;
    auto screen = present(driver);
    auto list = screen->privateViewController();
    // The second of two rows. The reload below leaves a single one, so this place in the table is
    // gone whichever match stood there.
    auto row = rowAt(list, 2, 1);
    ASSERT_TRUE(row);
    // The swipe starts inside the row but is given in the window's coordinates, hence the
    // conversion. It then runs 80 points to the left, which brings up the confirmation.
    DwPoint from = row->convertPointToView({200, 30}, nullptr);
    driver.swipe(from, {from.x - 80, from.y});
    driver.runMainQueue();
    ASSERT_TRUE(list->overlayTouchView()) << "the confirmation shows";
    hold("ld-get-profile-info");
    // Replaces the matches while the confirmation is up. The checks after it come without running
    // the main queue, so both the confirmation and the rows must have changed before this call
    // returned.
    list->matchesDataSource()->matchesLoadedWithCompletionHandler(std::vector{LDMatchOf("Y", {{"G:me"}, {"G:ann"}})},
                                                                  nullptr);
    EXPECT_FALSE(list->overlayTouchView()) << "no confirmation is left for a row that has gone";
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(2), 1u) << "the table follows in the same turn";
    // Let go only after the checks, so that no answer about players can have caused what they saw.
    release("ld-get-profile-info");
}

// The same gesture means something different in each section: on the player's own turn the game is
// told, out of turn the match is resigned, an invitation is declined and a finished match is
// removed.
TEST_F(LDTurnBasedListTest, SwipesQuitDeclineAndRemove) {
    auto invitation = LDMatchRecord("I", {{"G:ann"}, {"G:me", "Invited"}}, 1);
    serve({invitation, LDMatchRecord("Y", {{"G:me"}, {"G:ann"}}, 0), LDMatchRecord("T", {{"G:me"}, {"G:ann"}}, 1),
           withStatus(LDMatchRecord("F", {{"G:me", "Inactive", 2}, {"G:ann", "Inactive", 3}}), "Complete")});
    SysUIDriver driver;
    auto screen = present(driver);
    auto list = screen->privateViewController();
    auto source = list->matchesDataSource();
    // Swipes the first row of a section away and confirms. A failed assertion in here ends the
    // helper and not the test, so the section's number is put in the trace to tell which swipe
    // went wrong.
    auto swipeAway = [&](std::size_t section) {
        SCOPED_TRACE(section);
        // Makes the counts after each call stand for that one swipe.
        daemon->clearRequests();
        auto row = rowAt(list, section, 0);
        ASSERT_TRUE(row);
        DwPoint from = row->convertPointToView({200, 30}, nullptr);
        driver.swipe(from, {from.x - 80, from.y});
        driver.runMainQueue();
        ASSERT_TRUE(list->overlayTouchView());
        // The confirm button is found by its type among the overlay's views, so its title, which
        // differs between sections, does not matter.
        for (const auto& view : list->overlayTouchView()->subviews()) {
            if (auto button = std::dynamic_pointer_cast<LDInviteButton>(view)) {
                ASSERT_TRUE(driver.tap(button));
            }
        }
        // The driver's clock is left alone, so a delayed refresh has not run yet and the checks
        // that follow see what the swipe itself did to the sections.
        idle();
        driver.runMainQueue();
    };
    swipeAway(2);
    EXPECT_TRUE(source->yourTurnSection()->matches().empty());
    // The match that was already finished and the one just quit.
    EXPECT_EQ(idsOf(source->finishedSection()).size(), 2u) << "moved to finished at once";
    idle();
    driver.runMainQueue();
    ASSERT_EQ(game->quit.size(), 1u) << "the game ends the turn itself";
    EXPECT_EQ(game->quit[0]->matchID(), "Y");
    EXPECT_TRUE(requestsFor("ld-tb-resign").empty());
    // Moves the clock so that any refresh put off by this swipe is over before the next one
    // starts. Otherwise its requests could be counted with the next swipe's.
    settle(driver);

    swipeAway(3);
    EXPECT_EQ(requestsFor("ld-tb-resign").size(), 1u) << "out of turn the service is told";
    settle(driver);
    swipeAway(1);
    EXPECT_EQ(requestsFor("ld-tb-decline").size(), 1u);
    settle(driver);
    swipeAway(4);
    EXPECT_EQ(requestsFor("ld-tb-remove-session").size(), 1u);
}

TEST_F(LDTurnBasedListTest, ALoadAskedBeforeARemovalDoesNotBringTheMatchBack) {
    // The player's list at the service: a removed match leaves it at once, while its record can still be
    // read by identifier. A held key's answers are made when asked and sent when the test lets them go.
    struct Service {
        // Guards all the fields below, which both the daemon's script and the test read and
        // change.
        std::mutex lock;
        std::vector<Ref<LDTurnBasedMatchInternal>> records;
        std::set<std::string> removed, held;
        // Each answer is kept together with its request, complete as it was when asked, so letting
        // it go later delivers old news, just as a slow network would.
        std::vector<std::pair<LDScriptedDaemon::Request, Ref<LDResponse>>> waiting;
    };
    const struct {
        const char* name;
        const char* stale; // the key whose answer was asked before the removal
        // Tells which answer arrives last. When true the removal is over before the stale load
        // comes in; when false the stale load comes in while the removal is still waiting.
        bool removalAnsweredFirst;
    } cases[] = {
        {"summaries answered after the removal", "ld-tb-find-sessions", true},
        {"summaries answered while the removal is under way", "ld-tb-find-sessions", false},
        {"details answered after the removal", "ld-tb-get-session", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case, shared with the script, because the daemon keeps the script
        // after this round's local variables are gone.
        auto service = std::make_shared<Service>();
        service->records = {
            LDMatchRecord("Y", {{"G:me"}, {"G:ann"}}, 0),
            withStatus(LDMatchRecord("F", {{"G:me", "Inactive", 2}, {"G:ann", "Inactive", 3}}), "Complete")};
        daemon->setScript([service](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
            SysValue body(LDSentBody(r));
            std::lock_guard guard(service->lock);
            Ref<LDResponse> answer = resultAnswer("ok");
            std::vector<Ref<LDTurnBasedMatchInternal>> found;
            // A removed match is left out from the moment its removal was asked for, so only an
            // answer made earlier can still name it.
            if (r.key() == "ld-tb-find-sessions") {
                for (const auto& record : service->records)
                    if (!service->removed.count(*record->sessionID))
                        found.push_back(record);
                answer = LDAnswerOfRecords(found);
            } else if (r.key() == "ld-tb-get-session") {
                const SysValue* ids = body["session-ids"];
                for (const auto& record : service->records)
                    for (const auto& id : ids && ids->array() ? *ids->array() : SysArray{})
                        if (id.string() && *id.string() == record->sessionID)
                            found.push_back(record);
                answer = LDAnswerOfRecords(found);
            } else if (r.key() == "ld-tb-remove-session") {
                // Recorded when the request comes in, even if its answer is held. In the second
                // case the service has thus forgotten "F" while the list is still waiting to hear
                // so.
                if (const SysValue* id = body["session-id"]; id && id->string())
                    service->removed.insert(*id->string());
            } else if (r.key() == "ld-get-profile-info") {
                answer = LDAnswerOfRecords(std::vector{profile("G:ann", "ann")});
            }
            if (service->held.count(r.key()))
                service->waiting.emplace_back(r, answer);
            else
                d.answer(r, answer);
        });
        auto waitingFor = [service](const std::string& key) {
            std::lock_guard guard(service->lock);
            return std::count_if(service->waiting.begin(), service->waiting.end(),
                                 [&](const auto& held) { return held.first.key() == key; });
        };
        // Answers the held requests of `key`, oldest first, and those to come at once.
        auto letGo = [service](const std::string& key) {
            std::vector<std::pair<LDScriptedDaemon::Request, Ref<LDResponse>>> ready;
            {
                // The key is freed and its waiting answers are taken under one lock, so no request
                // can slip in between and stay held for good. The answers go out after the lock is
                // released, since the script takes the same lock and it cannot be taken twice by
                // one thread.
                std::lock_guard guard(service->lock);
                service->held.erase(key);
                auto& waiting = service->waiting;
                for (auto it = waiting.begin(); it != waiting.end();)
                    if (it->first.key() == key) {
                        ready.push_back(*it);
                        it = waiting.erase(it);
                    } else {
                        ++it;
                    }
            }
            for (const auto& [request, answer] : ready)
                daemon->answer(request, answer);
        };

        SysUIDriver driver;
        auto screen = present(driver);
        auto list = screen->privateViewController();
        auto source = list->matchesDataSource();
        // "F" has to be listed first, or its absence at the end would prove nothing.
        ASSERT_EQ(idsOf(source->finishedSection()), std::vector<std::string>{"F"});

        // A refresh leaves (a turn event, say) and its answer waits; then the finished match is swiped away.
        {
            std::lock_guard guard(service->lock);
            service->held.insert(c.stale);
            if (!c.removalAnsweredFirst)
                service->held.insert("ld-tb-remove-session");
        }
        ludora::_ldForceNextContentUpdate(list);
        ludora::_ldSetContentsNeedUpdateWithHandler(list, nullptr);
        // Once the stale request is waiting, its answer has been made and still contains "F".
        // Swiping any sooner could let the removal reach the service first, and the case would
        // test nothing.
        ASSERT_TRUE(LDRunMainUntil([&] { return waitingFor(c.stale) == 1; }));
        auto row = rowAt(list, 4, 0);
        ASSERT_TRUE(row);
        DwPoint from = row->convertPointToView({200, 30}, nullptr);
        driver.swipe(from, {from.x - 80, from.y});
        driver.runMainQueue();
        ASSERT_TRUE(list->overlayTouchView());
        for (const auto& view : list->overlayTouchView()->subviews()) {
            if (auto button = std::dynamic_pointer_cast<LDInviteButton>(view)) {
                ASSERT_TRUE(driver.tap(button));
            }
        }
        // Waits until the daemon has been asked. The row has to be gone by then, without an answer
        // to the removal.
        ASSERT_TRUE(LDRunMainUntil([&] { return !requestsFor("ld-tb-remove-session").empty(); }));
        EXPECT_TRUE(source->finishedSection()->matches().empty()) << "gone at once";

        if (c.removalAnsweredFirst) {
            // The removal's answer asks for a refresh 0.25 s later, well within a second of the first one.
            ASSERT_TRUE(LDRunMainUntil([&] { return SysDelayedPerform::pendingCountForTarget(list.get()) > 0; }));
            driver.advance(0.3);
            driver.runMainQueue();
            letGo(c.stale);
        } else {
            letGo(c.stale);
            // One operation left means that the stale load has run its course and just the held
            // removal remains. Looking at the list before that could pass simply because nothing
            // had arrived yet.
            ASSERT_TRUE(LDRunMainUntil([&] { return LDDataRequest::requestQueue()->operationCount() == 1; }));
            driver.runMainQueue();
            EXPECT_TRUE(source->finishedSection()->matches().empty()) << "not back while the removal is under way";
            letGo("ld-tb-remove-session");
        }
        settle(driver);
        EXPECT_TRUE(source->finishedSection()->matches().empty()) << "the removed match stays away";
        EXPECT_EQ(idsOf(source->yourTurnSection()), std::vector<std::string>{"Y"});
        // The ids must forget the match too and not just the sections, or a later load of details
        // could ask for "F", whose record the service still hands out.
        EXPECT_EQ(source->matchIDs(), std::vector<std::string>{"Y"});
        screen->dismissViewControllerAnimatedCompletion(false);
        // Lets the old screen finish before the next case replaces the script and the driver.
        settle(driver);
    }
}

// The screen reports the bad request to the game but does not take itself down, and its list still
// loads, which is why a row can be chosen further on.
TEST_F(LDTurnBasedListTest, AnInvalidRequestFailsAtEachAppearanceAndTheGameMayLetGo) {
    serve({LDMatchRecord("Y", {{"G:me"}, {"G:ann"}}, 0)});
    SysUIDriver driver;
    auto request = make<LDMatchRequest>();
    // At least five players but at most two cannot both hold, so the request is invalid.
    request->setMinPlayers(5);
    request->setMaxPlayers(2);
    auto screen = present(driver, request);
    ASSERT_EQ(game->errors.size(), 1u);
    EXPECT_EQ(game->errors[0]->code(), int(LDErrorCode::MatchRequestInvalid));
    auto list = screen->privateViewController();
    // A second appearance, made by hand. The error must come again and not just the first time.
    list->viewDidAppear(false);
    EXPECT_EQ(game->errors.size(), 2u);

    // Once the game has let go of the screen, a late answer tells it nothing.
    hold("ld-tb-get-session");
    list->didSelectMatch(list->matchesDataSource()->yourTurnSection()->matches().at(0));
    driver.window()->rootViewController()->dismissViewControllerAnimatedCompletion(false, nullptr);
    // The screen is dismissed and the test's own reference is dropped, while the list is still
    // held here. The list must therefore cope with an answer that comes when its screen may no
    // longer exist.
    screen = nullptr;
    driver.runMainQueue();
    release("ld-tb-get-session");
    idle();
    driver.runMainQueue();
    EXPECT_TRUE(game->found.empty());
}

TEST_F(LDTurnBasedListTest, TheBarButtonsFollowTheRestrictionsAndTheSignIn) {
    serve({});
    SysUIDriver driver;
    auto screen = present(driver);
    auto list = screen->privateViewController();
    const Ref<SysBarButtonItem>& add = list->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->isEnabled());
    // Presses the left button by sending its action, which should reach the game as one
    // cancellation.
    list->navigationItem()->leftBarButtonItem()->sendAction();
    EXPECT_EQ(game->cancelled, 1);

    // The restriction is written to the device's file before the next list is made, since that
    // list has to find it when it sets up its bar.
    auto facts = SysDictionary{{"restrictions", SysValue(SysDictionary{{"addingFriends", SysValue(2)}})}};
    ASSERT_TRUE(SysJSON::writeFile(SysDeviceFolder() / "device.json", SysValue(facts)));
    auto restricted = make<LDTurnBasedMatchesViewController>(nullptr);
    // Asked for its effect: the controller builds its view, and the bar is checked after that.
    restricted->view();
    EXPECT_FALSE(restricted->navigationItem()->rightBarButtonItem());
    // Removed so that the restriction does not carry over to whatever reads this folder next. The
    // check above does not stop the test when it fails, so this line still runs.
    std::filesystem::remove(SysDeviceFolder() / "device.json");
}

TEST_F(LDTurnBasedListTest, TheMatchmakerMustBePresented) {
    serve({});
    SysUIDriver driver;
    auto screen = present(driver);
    EXPECT_EQ(screen->turnBasedMatchmakerDelegate(), game);
    EXPECT_EQ(screen->privateViewController()->matchmakerViewController(), screen);

    // Made the same way as a presented screen, except that it is pushed onto a navigation stack,
    // which it must refuse.
    auto pushed = make<LDTurnBasedMatchmakerViewController>(nullptr);
    auto navigation = make<SysNavigationController>(make<SysViewController>());
    driver.window()->setRootViewController(navigation);
    driver.runMainQueue();
    // The main queue is run inside the block as well, so the exception counts whether it is thrown
    // by the push or as the screen comes up.
    EXPECT_THROW(
        {
            navigation->pushViewControllerAnimated(pushed, false);
            driver.runMainQueue();
        },
        SysException);
}

} // namespace

namespace {

// Pictures of a full list, in the build folder, for people to look at.
TEST_F(LDTurnBasedListTest, TheListDrawsOnTheHandsetBothWaysAndOnTheTablet) {
    // One match for each of the four sections, with an inviter, a message and dates, so that the
    // pictures show the different kinds of row.
    auto invitation = LDMatchRecord("I", {{"G:ann"}, {"G:me", "Invited"}}, 1);
    invitation->participants->at(1)->invitedBy = "G:ann";
    invitation->participants->at(1)->inviteMessage = "Fancy a game of tiles?";
    auto theirs = LDMatchRecord("T", {{"G:me", "Active", 0, 1.7e9}, {"G:bob"}}, 1);
    theirs->lastTurnDate = SysDate{1.7e9};
    serve({invitation, LDMatchRecord("Y", {{"G:me"}, {"G:ann", "Active", 0, 1.6e9}}, 0), theirs,
           withStatus(LDMatchRecord("F", {{"G:me", "Inactive", 2}, {"G:ann", "Inactive", 3}}), "Complete")});
    std::filesystem::path folder = std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "turnbased-list";
    // Does no harm when the folder is already there, so repeated runs write over the earlier
    // pictures.
    std::filesystem::create_directories(folder);
    for (SysUIDevice device : {SysUIDevice::handset, SysUIDevice::tablet}) {
        SysUIDriver driver(device);
        auto screen = present(driver);
        auto list = screen->privateViewController();
        // Asserted before drawing, since a picture of a half-loaded list would still be saved
        // without complaint.
        ASSERT_EQ(list->matchesDataSource()->loadedMatchCount(), 4);
        if (device == SysUIDevice::tablet) {
            // On the tablet the screen is a panel 420 points wide, not the full window. It is
            // drawn once, without turning, so the loop moves on from here.
            EXPECT_EQ(screen->view()->bounds().size.width, 420);
            EXPECT_TRUE(driver.savePNG(folder / "list-tablet.png"));
            continue;
        }
        for (auto [orientation, suffix] : {std::pair{SysInterfaceOrientation::portrait, "portrait"},
                                           std::pair{SysInterfaceOrientation::landscapeRight, "landscape"}}) {
            // A rotation time of zero turns the window without an animation; settling then lets
            // the list lay itself out before it is drawn.
            ASSERT_TRUE(driver.window()->rotateToInterfaceOrientation(orientation, 0));
            settle(driver);
            EXPECT_TRUE(driver.savePNG(folder / (std::string("list-handset-") + suffix + ".png")));
        }
        // Turns the handset upright again after the landscape picture, before its driver goes.
        driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::portrait, 0);
    }
}

} // namespace
