// The player rows of the matchmaker screens: what each invitation state shows, the two-tap uninvite with
// its cover over the window, and the lines of slot rows and friend rows.

#include "players/LDLocalPlayerFixture.h"

#include "ludora/controls/LDInviteButton.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDMatchmakerPlayerCellContents.h"
#include "ludora/screens/matchmaker/LDTouchInterceptView.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

std::string text(const Ref<LDFriendPickerCellContents>& row, std::size_t line) {
    return row->lineAtIndex(line)->text().value_or("<none>");
}

// The identifier is the alias behind "G:". An empty status and no status at all are different
// inputs, so the parameter can carry both.
Ref<LDPlayer> friendNamed(const std::string& alias, std::optional<std::string> status = "Out and about") {
    auto record = playerRecord("G:" + alias, alias);
    record->status = std::move(status);
    return make<LDPlayer>(record);
}

/// A slot row in a window, beside its button, as the slot screens place it.
struct SlotRow {
    // Declared first and so destroyed last: the window outlives the cell and the row that stand in
    // it.
    SysUIDriver driver;
    Ref<SysView> cell = make<SysView>(DwRect{0, 100, 320, 61});
    Ref<LDMatchmakerPlayerCellContents> row = LDMatchmakerPlayerCellContents::matchmakerPlayerContentView();
    std::vector<std::uint32_t> uninvited, invited;

    // The row needs its cell and the cell needs the window, because the button is placed beside
    // the row and the cover over the window. The handlers note the index they are given, so a 3 in
    // a list shows that the row passed its own. They also hold this object's address, so a SlotRow
    // must stay where it was made.
    SlotRow() {
        driver.window()->addSubview(cell);
        row->setFrame({0, 0, 320, 61});
        cell->addSubview(row);
        row->setPlayer(friendNamed("bob"));
        row->setShowsInviteStatus(true);
        row->setShowsInviteButton(true);
        row->setShowsUninviteButton(true);
        row->setIndex(3);
        row->setInviteButtonHandler([this](std::uint32_t index) { invited.push_back(index); });
        row->setUninviteButtonHandler([this](std::uint32_t index) { uninvited.push_back(index); });
        driver.render();
    }
    std::optional<std::string> buttonTitle() const {
        const Ref<LDInviteButton>& button = row->inviteButton();
        // A missing button and a hidden one look the same to the player, and both give no title.
        if (!button || button->isHidden())
            return std::nullopt;
        return button->titleLabel()->text();
    }
    bool covered() const {
        // The cover must lie in the window itself. Inside the cell or the row it would not catch
        // touches on the rest of the screen.
        return row->touchInterceptView() && row->touchInterceptView()->superview() == driver.window();
    }
};

TEST(LDPlayerRowContents, EachInvitationStateShowsItsLabelSpinnerAndButton) {
    const struct {
        std::int32_t status;
        const char* label; // none: line 0 is empty and sits at the top
        bool spinner;
        const char* button; // none: hidden
    } cases[] = {
        {0, nullptr, false, "INVITE_FRIEND"},
        {1, nullptr, false, "INVITE_FRIEND"},
        {2, "INVITED_INVITE_LABEL", true, "UNINVITE_BUTTON_TITLE"},
        {3, "FAILED_INVITE_LABEL", false, "INVITE_FRIEND"},
        {7, "CONNECTING_INVITE_LABEL", true, nullptr},
        {8, "READY_INVITE_LABEL", false, nullptr},
        {12, "WAITING_FOR_AUTHENTICATION", false, "INVITE_FRIEND"},
        {13, "TURN_BASED_MATCHMAKER_READY", false, "UNINVITE_BUTTON_TITLE"},
        {14, nullptr, false, "INVITE_FRIEND"},
        {-1, nullptr, false, "INVITE_FRIEND"},
    };
    SlotRow slot;
    DwSize labelOffset = slot.row->lineAtIndex(0)->offset();
    ASSERT_GT(labelOffset.height, 0);
    // All cases run on one row in turn, so each also checks that the state before it is cleared
    // away: from 2 to 3 the spinner has to go and the button has to turn back from uninvite to
    // invite. 14 and -1 show the same as 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        slot.row->setInviteStatus(c.status);
        EXPECT_EQ(slot.row->lineAtIndex(0)->text(),
                  c.label ? std::optional<std::string>(LDLocalizedString(c.label)) : std::nullopt);
        EXPECT_EQ(slot.row->lineAtIndex(0)->offset(), c.label ? labelOffset : DwSize{});
        EXPECT_EQ(slot.row->showingActivityIndicator(), c.spinner);
        EXPECT_EQ(slot.row->activityView() != nullptr, c.spinner);
        EXPECT_EQ(slot.buttonTitle(),
                  c.button ? std::optional<std::string>(LDLocalizedString(c.button)) : std::nullopt);
        // The name makes room for a button that shows, and has the whole line otherwise.
        EXPECT_EQ(slot.row->lineAtIndex(1)->size().width > 0, c.button != nullptr);
    }
}

TEST(LDPlayerRowContents, TheSpinnerFollowsTheLabelOnceTheLineIsDrawn) {
    SlotRow slot;
    slot.row->setInviteStatus(LDInviteStatus::invited);
    Ref<SysActivityIndicatorView> spinner = slot.row->activityView();
    ASSERT_TRUE(spinner);
    // Its place depends on the width of the drawn label. Shown earlier, it would stand in the
    // wrong spot for a moment.
    EXPECT_TRUE(spinner->isHidden()) << "placed only when line 0 is drawn";
    slot.driver.render();
    EXPECT_FALSE(spinner->isHidden());
    Ref<LDTextElement> label = slot.row->lineAtIndex(0);
    DwRect text = slot.row->textRectForContentRect(slot.row->contentRectForBounds(slot.row->bounds()));
    // The label is measured again with its own font and line break mode. A text that starts at 60
    // with a label 50 wide puts the spinner at 60 + 50 + 10 = 120.
    double width = SysStringSizeWithFontForWidth(label->text(), label->font(), text.size.width,
                                                 static_cast<TyLineBreakMode>(label->lineBreakMode()))
                       .width;
    EXPECT_NEAR(spinner->frame().origin.x, text.origin.x + width + 10, 0.5);
    EXPECT_EQ(spinner->frame().size, (DwSize{16, 16}));

    // A ready player has nothing to wait for. The reference kept above shows that the spinner left
    // its view as well, and not just the row's field.
    slot.row->setInviteStatus(LDInviteStatus::ready);
    EXPECT_FALSE(slot.row->activityView());
    EXPECT_FALSE(spinner->superview());
}

TEST(LDPlayerRowContents, AnUninviteTakesTwoTapsAndATapElsewhereCallsItOff) {
    SlotRow slot;
    slot.row->setInviteStatus(LDInviteStatus::invited);
    slot.driver.render();
    Ref<LDInviteButton> button = slot.row->inviteButton();
    ASSERT_TRUE(button);

    // The first tap only changes the button's face and lays the cover. No handler has run yet,
    // which is what protects a player from uninviting someone by accident.
    ASSERT_TRUE(slot.driver.tap(button));
    EXPECT_TRUE(slot.row->showingConfirmButton());
    EXPECT_EQ(slot.buttonTitle(), LDLocalizedString("UNINVITE_NOW"));
    EXPECT_EQ(button->buttonStyle(), LDInviteButtonStyle::uninviteNow);
    EXPECT_TRUE(button->titleLabel()->isHidden()) << "the title waits while the button grows";
    EXPECT_TRUE(slot.covered());
    EXPECT_TRUE(slot.uninvited.empty());
    // Long enough for the button to finish growing, after which its title appears.
    slot.driver.advance(0.3);
    EXPECT_FALSE(button->titleLabel()->isHidden());

    // The cell ends at y 161, so this point is far below it. The tap lands on the cover, which
    // takes it as a change of mind and goes away.
    ASSERT_TRUE(slot.driver.tapAt({160, 400})) << "anywhere else on the screen";
    EXPECT_FALSE(slot.row->showingConfirmButton());
    EXPECT_EQ(slot.buttonTitle(), LDLocalizedString("UNINVITE_BUTTON_TITLE"));
    EXPECT_FALSE(slot.covered());
    slot.driver.advance(0.3);

    // The whole way once more, since a confirmation that was called off must leave a button that
    // still works.
    ASSERT_TRUE(slot.driver.tap(button));
    ASSERT_TRUE(slot.row->showingConfirmButton());
    slot.driver.advance(0.3);
    // Just outside the button still counts as the button.
    DwPoint nearby = slot.driver.screenCenter(button);
    // From the centre to the lower edge and 8 points beyond: for a button 30 high, 15 + 8 = 23
    // below the centre.
    nearby.y += button->bounds().size.height / 2 + 8;
    ASSERT_TRUE(slot.driver.tapAt(nearby));
    EXPECT_EQ(slot.uninvited, std::vector<std::uint32_t>{3});
    EXPECT_TRUE(slot.invited.empty());
    EXPECT_FALSE(slot.row->inviteButton());
    EXPECT_FALSE(button->superview()) << "the confirmed button goes away";
    // The row moves itself to 4 as it reports the uninvite, without waiting for a new status from
    // its screen.
    EXPECT_EQ(slot.row->inviteStatus(), 4);
    EXPECT_EQ(text(slot.row, 0), LDLocalizedString("CANCELLED_INVITE_LABEL"));
    EXPECT_FALSE(slot.covered());

    // An invite face calls the invite handler at the first tap.
    slot.row->setShowsInviteButton(true);
    slot.driver.render();
    ASSERT_EQ(slot.buttonTitle(), LDLocalizedString("INVITE_FRIEND"));
    ASSERT_TRUE(slot.driver.tap(slot.row->inviteButton()));
    EXPECT_EQ(slot.invited, std::vector<std::uint32_t>{3});
}

TEST(LDPlayerRowContents, ANewStatusOrAReuseEndsTheConfirmation) {
    SlotRow slot;
    slot.row->setInviteStatus(LDInviteStatus::invited);
    slot.driver.render();
    ASSERT_TRUE(slot.driver.tap(slot.row->inviteButton()));
    ASSERT_TRUE(slot.covered());
    // The status does not change, and the confirmation still ends. Any update of the row closes an
    // open confirmation, so a screen that refreshes its rows takes it away from the player.
    slot.row->setInviteStatus(LDInviteStatus::invited);
    EXPECT_FALSE(slot.row->showingConfirmButton());
    EXPECT_FALSE(slot.covered());

    // Gives the button time to shrink back before it is tapped again.
    slot.driver.advance(0.3);
    ASSERT_TRUE(slot.driver.tap(slot.row->inviteButton()));
    ASSERT_TRUE(slot.covered());
    // A reused row is about to show another player, and a confirmation left open would then
    // uninvite the wrong one. Reuse resets the status to 0 and takes the cover off the window.
    slot.row->prepareForReuse();
    EXPECT_EQ(slot.row->inviteStatus(), 0);
    EXPECT_FALSE(slot.covered());
}

// The cover is a child of the window and not of the row, so it does not leave with the row by
// itself. Both ways out have to remove it: the row's own removeFromSuperview() and its
// destruction.
TEST(LDPlayerRowContents, ARowThatGoesAwayMidConfirmationLeavesNoCoverBehind) {
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "removed");
        SlotRow slot;
        slot.row->setInviteStatus(LDInviteStatus::invited);
        slot.driver.render();
        Ref<LDInviteButton> button = slot.row->inviteButton();
        ASSERT_TRUE(slot.driver.tap(button));
        ASSERT_TRUE(slot.covered());
        // Weak, because a strong reference would keep the cover alive and hide whether the row let
        // it go.
        WeakRef<LDTouchInterceptView> cover = slot.row->touchInterceptView();
        if (destroyed) {
            // The qualified call runs the base class's version and skips what the row's own class
            // does on removal. The cleanup is then left to the destruction in the next step.
            slot.row->LDPlayerCellContentView::removeFromSuperview();
            slot.row = nullptr;
        } else {
            slot.row->removeFromSuperview();
        }
        Ref<LDTouchInterceptView> left = cover.lock();
        EXPECT_TRUE(!left || !left->superview()) << "no cover swallows the game's touches";
        // The button is a sibling of the row in the cell, so it too has to be taken away
        // separately.
        EXPECT_FALSE(button->superview());
    }
}

TEST(LDPlayerRowContents, AButtonMadeBeforeTheRowIsPlacedJoinsItThere) {
    auto row = LDMatchmakerPlayerCellContents::matchmakerPlayerContentView();
    // The button is made at once but has no parent to go into, since it belongs in the row's
    // superview.
    row->setShowsInviteButton(true);
    ASSERT_TRUE(row->inviteButton());
    EXPECT_FALSE(row->inviteButton()->superview());
    auto cell = make<SysView>(DwRect{0, 0, 320, 61});
    cell->addSubview(row);
    EXPECT_EQ(row->inviteButton()->superview(), cell);
    auto other = make<SysView>(DwRect{0, 0, 320, 61});
    other->addSubview(row);
    EXPECT_EQ(row->inviteButton()->superview(), other) << "it moves with the row";
}

TEST(LDPlayerRowContents, SlotRowsNameEmptySlotsTheSignedOutPlayerAndRanks) {
    auto row = LDMatchmakerPlayerCellContents::matchmakerPlayerContentView();
    // No player stands for an empty slot, which the auto-match will fill. The lines are worked out
    // in updateLines(), so it has to run after each change before they are read.
    row->setPlayer(nullptr);
    row->updateLines();
    EXPECT_EQ(text(row, 1), LDLocalizedString("AUTO_MATCH"));
    EXPECT_EQ(text(row, 2), LDLocalizedString("BY_ARENET"));
    row->setShouldShowRank(true);
    row->updateLines();
    EXPECT_EQ(text(row, 2), LDLocalizedString("RANK_NONE"));
    row->setRankString("#12");
    row->updateLines();
    EXPECT_EQ(text(row, 2), "#12");

    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    // The local player is one object for the whole process. Its alias is put back below, or later
    // tests would find a signed-out player.
    std::optional<std::string> alias = local->internal()->alias;
    local->internal()->alias = std::nullopt;
    row->setShouldShowRank(false);
    row->setPlayer(local);
    row->updateLines();
    EXPECT_EQ(text(row, 1), LDLocalizedString("UNAUTHENTICATED_USER"));
    local->internal()->alias = alias;

    row->setPlayer(friendNamed("cleo"));
    row->updateLines();
    // The name is set as attributed text, so that is what tells it from the plain texts above.
    EXPECT_NE(row->lineAtIndex(1)->attributedText(), nullptr) << "a named player shows the name";
}

TEST(LDPlayerRowContents, FriendRowsShowTheStatusTheAliasAndTheTickBox) {
    auto row = LDFriendPickerCellContents::friendPickerContentView();
    row->setPlayer(friendNamed("dana"));
    row->setShowAlias(true);
    row->updateLines();
    EXPECT_EQ(text(row, 0), "Out and about");
    EXPECT_EQ(text(row, 2), "\u201Cdana\u201D");
    // A status that is there but empty counts as none.
    row->setPlayer(friendNamed("eve", ""));
    row->updateLines();
    EXPECT_EQ(text(row, 0), LDLocalizedString("NO_STATUS"));

    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    // Kept and put back, as this flag also sits on the shared local player.
    bool underage = local->internal()->underage;
    local->internal()->underage = true;
    // Finn has the usual status text, so the local player's flag is the one thing that can hide
    // it.
    row->setPlayer(friendNamed("finn"));
    row->updateLines();
    EXPECT_EQ(text(row, 0), LDLocalizedString("NO_STATUS")) << "no statuses for an underage player";
    local->internal()->underage = underage;

    row->setShowsSelectionIcon(true);
    row->setFrame({0, 0, 320, 61});
    // Players who can be picked get a box, ticked or not, and one already invited gets none.
    // Accessibility reports the selected state for the ticked one alone.
    for (auto [status, boxed] :
         {std::pair{LDInviteStatus::selected, true}, {LDInviteStatus::none, true}, {LDInviteStatus::invited, false}}) {
        row->setInviteStatus(status);
        row->layoutSubviews();
        EXPECT_EQ(row->selectionIcon() != nullptr, boxed);
        EXPECT_EQ((row->accessibilityTraits() & SysAccessibilityTraitSelected) != 0,
                  status == LDInviteStatus::selected);
    }
    // The loop ended on an invited player without a box. Back at none the row has one again, and
    // the photo can be measured against it.
    row->setInviteStatus(LDInviteStatus::none);
    row->layoutSubviews();
    DwRect content = row->contentRectForBounds(row->bounds());
    EXPECT_GE(row->imageRectForContentRect(content).origin.x, row->selectionIconRectForContentRect(content).maxX())
        << "the photo stands right of the tick box";
}

} // namespace
