// The friend picker: ticking up to the limit, the limit's alert and highlights, preselection, a new list,
// searching, and how the picker hands its choice back.

#include "players/LDLocalPlayerFixture.h"

#include "ludora/controls/LDMatchmakerNavView.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysSearchBar.h"
#include "ludora/host/ui/SysSearchDisplayController.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDFriendPickerCellContents.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewController.h"
#include "ludora/screens/matchmaker/LDGameInviteMessageViewController.h"
#include "ludora/tables/LDTableHeaderSearchController.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

// Keeps what the picker handed back last and counts the calls, so a test can tell one hand-back
// from two.
struct Owner : LDFriendPickerViewControllerDelegate {
    void
    friendPickerViewControllerDidFinishWithPlayersInviteMessage(const Ref<LDFriendPickerViewController>&,
                                                                const std::vector<Ref<LDPlayer>>& players,
                                                                const std::optional<std::string>& message) override {
        ++calls;
        chosen = players;
        this->message = message;
    }
    int calls = 0;
    std::vector<Ref<LDPlayer>> chosen;
    // Starts as text that no test sends, so a later empty optional shows that the picker passed no
    // message, not that it never called.
    std::optional<std::string> message = "unset";
};

class LDFriendPickerTest : public LDLocalPlayerFixture {
protected:
    // The base set-up runs first. Each friend gets the ID "G:" plus the alias, and the order here
    // is the list order the tests count rows by: row 0 is ann, row 3 is dan.
    void SetUp() override {
        LDLocalPlayerFixture::SetUp();
        for (const char* alias : {"ann", "bob", "cat", "dan"})
            friends.push_back(make<LDPlayer>(playerRecord(std::string("G:") + alias, alias)));
    }
    // The underage flag sits on the shared local player and outlives a test, so it is reset here
    // even when a test that set it stops early on a failed assertion.
    void TearDown() override {
        LDLocalPlayer::localPlayer()->internal()->underage = false;
        LDLocalPlayerFixture::TearDown();
    }
    /// A picker for `maxPlayers` friends on screen in a navigation stack.
    Ref<LDFriendPickerViewController> show(std::int32_t maxPlayers) {
        // Delegate, limit and friends are all set before the picker reaches the window, so the
        // first render already shows the final state. A second call in one test builds a new
        // picker over the same player objects.
        picker = make<LDFriendPickerViewController>(LDUITheme::sharedTheme());
        picker->setDelegate(owner);
        picker->setMaxPlayers(maxPlayers);
        picker->setPickableFriends(friends);
        auto navigation = make<SysNavigationController>(picker);
        driver.window()->setRootViewController(navigation);
        driver.render();
        return picker;
    }
    /// A tap on row `row` as the table framework delivers it.
    void tapRow(std::size_t row) {
        // During a search this is the results table, so `row` counts within what is on show, not
        // within `friends`.
        Ref<SysTableView> table = picker->visibleTableView();
        SysIndexPath path = SysIndexPath::forRowInSection(row, 0);
        // The picker may refuse the row by returning nothing. Then neither the selection nor the
        // did-select call happens, and a refused tap can change state only inside the will-select
        // call.
        if (auto allowed = picker->tableViewWillSelectRowAtIndexPath(table, path)) {
            table->selectRowAtIndexPathAnimatedScrollPosition(*allowed, false, SysTableViewScrollPosition::none);
            picker->tableViewDidSelectRowAtIndexPath(table, *allowed);
        }
        driver.render();
    }
    // Reads the marks from the players themselves, in list order: 1 is ticked and 0 is not. With
    // ann and cat ticked the result is {1, 0, 1, 0}.
    std::vector<std::int32_t> ticks() const {
        std::vector<std::int32_t> statuses;
        for (const auto& player : friends)
            statuses.push_back(player->inviteStatus());
        return statuses;
    }
    // The cast gives null for a cell of another class, and the callers use the result unchecked.
    Ref<LDTableViewCell> cellAt(std::size_t row) const {
        return std::dynamic_pointer_cast<LDTableViewCell>(
            picker->visibleTableView()->cellForRowAtIndexPath(SysIndexPath::forRowInSection(row, 0)));
    }
    bool nextEnabled() { return picker->doneButton()->isEnabled(); }
    std::size_t alerts() const { return driver.shownAlerts().size(); }

    // Declared first and so destroyed last: the picker and the friends are released while the
    // driver still exists.
    SysUIDriver driver;
    std::vector<Ref<LDPlayer>> friends;
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    Ref<LDFriendPickerViewController> picker;
};

TEST_F(LDFriendPickerTest, TicksStopAtTheLimitWithAnAlertAndUntickedRowsLoseTheirHighlight) {
    show(1);
    // A limit of exactly 1 has its own singular wording, and the number goes into the format as
    // text.
    EXPECT_EQ(picker->navView()->playersLabel()->text(),
              SysFormat(LDLocalizedString("ADD_UP_TO_N_PLAYERS_SINGULAR"), std::string("1")));
    EXPECT_FALSE(nextEnabled());

    tapRow(0);
    EXPECT_EQ(ticks(), (std::vector<std::int32_t>{1, 0, 0, 0}));
    EXPECT_EQ(picker->numSelected(), 1);
    EXPECT_TRUE(nextEnabled());
    // One of one is ticked, so a row that can't be added loses its highlight. The ticked row keeps
    // its own because a tap on it still does something: it unticks.
    EXPECT_EQ(cellAt(1)->selectionStyle(), SysTableViewCellSelectionStyle::none);
    EXPECT_NE(cellAt(0)->selectionStyle(), SysTableViewCellSelectionStyle::none);

    // The tap over the limit raises the alert and changes no mark; ann stays ticked and bob stays
    // at 0.
    tapRow(1);
    EXPECT_EQ(alerts(), 1u);
    EXPECT_EQ(ticks(), (std::vector<std::int32_t>{1, 0, 0, 0}));
    // The alert is dismissed before the next tap, so that tap meets the picker without it.
    driver.pressAlertButton(0);

    tapRow(0); // unticking lifts the limit again
    EXPECT_EQ(ticks(), (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_NE(cellAt(1)->selectionStyle(), SysTableViewCellSelectionStyle::none);
    EXPECT_FALSE(nextEnabled());
}

TEST_F(LDFriendPickerTest, AFriendWhoCannotBeTickedIsLeftAloneAndAZeroLimitAlwaysAlerts) {
    show(2);
    // A status that is neither 0 nor 1 makes the row untickable. The tap must not overwrite it,
    // count it or blame the limit with an alert.
    friends[2]->setInviteStatus(13);
    tapRow(2);
    EXPECT_EQ(alerts(), 0u);
    EXPECT_EQ(friends[2]->inviteStatus(), 13);
    EXPECT_EQ(picker->numSelected(), 0);

    // A new picker with room for nobody: its first tap is already one too many, though nothing is
    // ticked.
    show(0);
    EXPECT_EQ(picker->navView()->playersLabel()->text(),
              SysFormat(LDLocalizedString("ADD_UP_TO_N_PLAYERS_ZERO"), std::string("0")));
    tapRow(0);
    // The first half raised no alert, so this single one belongs to the tap under the zero limit.
    EXPECT_EQ(alerts(), 1u);
    EXPECT_EQ(friends[0]->inviteStatus(), 0);
}

TEST_F(LDFriendPickerTest, PreselectionTicksTheFirstInListOrderAndANewListClearsEveryTick) {
    show(2);
    // Three IDs compete for two places. The list order decides, not the order of the IDs: ann
    // takes the first place, bob the second, and dan is left out although he is named first.
    picker->selectFriends({"G:dan", "G:bob", "G:ann"});
    EXPECT_EQ(ticks(), (std::vector<std::int32_t>{1, 1, 0, 0}));
    EXPECT_TRUE(nextEnabled());
    EXPECT_EQ(picker->selectedPlayers(), (std::vector<Ref<LDPlayer>>{friends[0], friends[1]}));

    // The very same player objects go in again. Their marks live on the players, so the zeros
    // below mean the picker cleared them itself.
    picker->setPickableFriends(friends);
    EXPECT_EQ(ticks(), (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(picker->numSelected(), 0);
    EXPECT_FALSE(nextEnabled());
}

TEST_F(LDFriendPickerTest, ASearchNarrowsTheListAndShowsAliasesAndClearingItRestoresTheList) {
    show(3);
    const Ref<LDFriendPickerListSection>& section = picker->friendListSection();
    // Of the four aliases only "bob" contains "bo". The section is filtered directly here, without
    // the search bar.
    section->filterWithSearchText("bo");
    ASSERT_EQ(section->visibleItems().size(), 1u);
    EXPECT_EQ(section->visibleItems()[0], friends[1]);
    EXPECT_TRUE(section->isFiltered());
    // The second argument offers contents for reuse; null makes the section build new ones. The
    // alias line is on because the section is filtered at this moment.
    auto row = std::dynamic_pointer_cast<LDFriendPickerCellContents>(
        section->tableViewPrepareContentsForItem(nullptr, nullptr, friends[1]));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->showAlias());

    // An empty search text means no filter, so all four friends come back, not none.
    section->filterWithSearchText("");
    EXPECT_EQ(section->visibleItems().size(), friends.size());
    // The same contents, reused for the whole list, drop the alias line.
    auto reused = std::dynamic_pointer_cast<LDFriendPickerCellContents>(
        section->tableViewPrepareContentsForItem(nullptr, row, friends[1]));
    // The object is the one that showed the alias a moment ago, so preparing it must switch the
    // line off as well as on, or a reused row would keep it.
    EXPECT_EQ(reused, row);
    EXPECT_FALSE(reused->showAlias());
}

TEST_F(LDFriendPickerTest, AFriendFoundBySearchIsTickedFromTheResults) {
    show(3);
    // Goes through the real search bar, focus first and then the typing, so the search controller
    // itself brings up the results table.
    ASSERT_TRUE(driver.tap(picker->searchController()->searchBar()));
    ASSERT_TRUE(driver.type("ca"));
    driver.render();
    // Stops the test if the results are not on show; otherwise the tap on row 0 would hit ann in
    // the full list.
    ASSERT_NE(picker->visibleTableView(), picker->tableView());
    tapRow(0);
    // Row 0 of the results is cat, who is friends[2], so the mark lands on the third entry.
    EXPECT_EQ(ticks(), (std::vector<std::int32_t>{0, 0, 1, 0}));
    EXPECT_TRUE(nextEnabled());
}

TEST_F(LDFriendPickerTest, NextPushesTheMessageScreenForTheTickedFriendsAndItsSendFinishes) {
    show(3);
    // Set before Next is tapped, as the message screen receives it as its default text.
    picker->setInviteMessage(std::string("Up for a game?"));
    tapRow(0);
    tapRow(2);
    // The button is found by its localized title and tapped on screen, which covers the wiring
    // from the button to the push as well.
    Ref<SysView> next = driver.find(LDLocalizedString("NEXT"));
    ASSERT_TRUE(next);
    ASSERT_TRUE(driver.tap(next));
    driver.advance(1);
    Ref<LDGameInviteMessageViewController> screen = picker->messageViewController();
    ASSERT_TRUE(screen);
    EXPECT_EQ(picker->navigationController()->topViewController(), screen);
    EXPECT_EQ(screen->players(), (std::vector<Ref<LDPlayer>>{friends[0], friends[2]}));
    EXPECT_EQ(screen->defaultMessage(), "Up for a game?");
    // Send on the message screen reaches the owner through the picker, which adds the ticked
    // players to the message.
    screen->done();
    EXPECT_EQ(owner->calls, 1);
    EXPECT_EQ(owner->chosen, (std::vector<Ref<LDPlayer>>{friends[0], friends[2]}));
    EXPECT_EQ(owner->message.value_or(""), "Up for a game?");
}

TEST_F(LDFriendPickerTest, TheChoiceGoesBackWithTheMessageOrNoneAndAnUnderagePlayerSendsAtOnce) {
    show(3);
    tapRow(0);
    tapRow(2);
    // Calls the picker as the message screen would, with no screen pushed; the picker manages
    // without the sender.
    picker->gameInviteMessageViewControllerDidFinishWithMessage(nullptr, std::string(""));
    EXPECT_EQ(owner->calls, 1);
    EXPECT_EQ(owner->chosen, (std::vector<Ref<LDPlayer>>{friends[0], friends[2]}));
    EXPECT_FALSE(owner->message); // an emptied message is none
    // Handing back also resets the count, so the picker starts over with nobody selected.
    EXPECT_EQ(picker->numSelected(), 0);

    // The flag is set before the new picker is made, and its button then reads Send instead of
    // Next.
    LDLocalPlayer::localPlayer()->internal()->underage = true;
    show(3);
    EXPECT_EQ(picker->doneButton()->title(), LDLocalizedString("SEND_BUTTON"));
    tapRow(1);
    // With no message step, this one call finishes: the owner's count goes from 1 to 2 and no
    // message comes along.
    picker->done();
    EXPECT_EQ(owner->calls, 2);
    // Only bob is handed back; the marks ann and cat got in the first half do not leak into the
    // new picker's choice.
    EXPECT_EQ(owner->chosen, (std::vector<Ref<LDPlayer>>{friends[1]}));
    EXPECT_FALSE(owner->message);
}

} // namespace
