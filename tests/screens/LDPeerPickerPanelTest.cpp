/*
 * Checks the picker's panels one by one, the texts they show, and the alert that swaps one panel
 * for another. The layout tests build an LDContentView with panel() and compare its frames with
 * exact distances, mostly after layoutIfNeeded(), because setters only mark the panel as needing
 * layout. The alert tests start from an alert that is already shown, move the driver's clock by
 * hand and count the notices posted at the end of a swap. Tests that set the preferred languages
 * empty the list again, since the setting outlives the test.
 */
#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysLocale.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/screens/peerpicker/LDAlertView.h"
#include "ludora/screens/peerpicker/LDContentView.h"
#include "ludora/screens/peerpicker/LDPeerPickerTableViewCell.h"
#include "ludora/screens/peerpicker/LDPeerPickerText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ludora;

namespace {

// `icon` only chooses between the "device" picture and none; a test that needs a second button
// passes `other`.
Ref<LDContentView> panel(std::optional<std::string> title, std::optional<std::string> message, bool icon,
                         std::optional<std::string> cancel, std::optional<std::string> other = std::nullopt) {
    return make<LDContentView>(std::move(title), std::move(message),
                               icon ? SysImageNamed("device", LDLudoraBundle()) : nullptr, std::move(cancel),
                               std::move(other));
}

// Asked of the alert rather than written as a number, so the expected frames follow the background
// picture's size.
double panelWidth() {
    return LDAlertView::preferredContentViewSize().width;
}

const std::string longMessage =
    "A message long enough to need many lines in the panel, so that the panel has to grow below the size that the "
    "alert's picture gives it, and the buttons move down with it.";

} // namespace

TEST(LDPeerPickerPanel, TheBundleHasEveryPictureAndTheAlertFitsTwoConnectionButtons) {
    for (const char* name : {"ar_bg_1piece", "list_bg", "defaultbutton", "button", "button_pressed", "network_button",
                             "network_button_pressed", "net", "device", "bt_logo", "list_divider"})
        EXPECT_TRUE(SysImageNamed(name, LDLudoraBundle())) << name;
    // The width must be at least 2 * 107 + 40 + 16 = 270. The same 40 and 16 come off again for
    // the text, which leaves it 214 at that smallest width.
    DwSize alert = LDAlertView::backgroundImage()->size();
    EXPECT_GE(alert.width, 2 * 107 + 40 + 16);
    EXPECT_GT(alert.height, 90);
    EXPECT_LE(alert.height, LDAlertView::maximumHeight);
    EXPECT_EQ(LDContentView::maxTextWidth(), alert.width - 16 - 40);
    EXPECT_GT(LDPeerPickerTableViewCell::separatorHeight(), 0);
}

TEST(LDPeerPickerPanel, ButtonsSitAtTheBottomSideBySideOrAlone) {
    SysUIDriver driver;
    const double W = panelWidth();

    auto chooser = panel(std::nullopt, std::nullopt, false, "Cancel");
    // The 0 at the end gets no tile, so three entries make two tiles.
    chooser->setConnectionButtonTypes({LDConnectionButtonTypeOnline, LDConnectionButtonTypeNearby, 0});
    chooser->layoutIfNeeded();
    const auto& tiles = chooser->connectionButtons();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->tag(), 1);
    EXPECT_EQ(tiles[0]->frame().origin, (DwPoint{20, 22}));
    EXPECT_EQ(tiles[1]->frame().maxX(), W - 20);
    DwRect cancel = chooser->cancelButton()->frame();
    EXPECT_EQ(cancel.origin.x, 20);
    EXPECT_EQ(cancel.width(), W - 40);
    EXPECT_EQ(cancel.maxY(), chooser->frame().height() - 10);
    // Only a least distance: the cancel button hangs from the panel's bottom and the tiles from
    // its top, so the room between them depends on the panel's height.
    EXPECT_GE(cancel.minY(), tiles[0]->frame().maxY() + 10);

    auto both = panel("Title", std::nullopt, true, "Decline", "Accept");
    both->layoutIfNeeded();
    DwRect other = both->otherButton()->frame(), decline = both->cancelButton()->frame();
    EXPECT_EQ(other.origin.x, 20);
    // The 50 is a margin of 20 on each side and a gap of 10 between the buttons. In a panel 290
    // wide each button gets 120: one from 20 to 140, the other from 150 to 270.
    EXPECT_EQ(other.width(), (W - 50) / 2);
    EXPECT_EQ(decline.width(), other.width());
    EXPECT_EQ(decline.minX(), other.maxX() + 10);
    EXPECT_EQ(decline.minY(), other.minY());
}

TEST(LDPeerPickerPanel, ALongMessageGrowsThePanelAndEveryHeightIsEven) {
    SysUIDriver driver;
    DwSize preferred = LDAlertView::preferredContentViewSize();
    auto shortPanel = panel("Short", std::nullopt, true, "OK");
    auto longPanel = panel("Title", longMessage, true, "OK");
    // A panel with little text does not shrink to it but keeps the preferred size.
    EXPECT_EQ(shortPanel->frame().size, preferred);
    // No layoutIfNeeded() comes before these reads: a new panel is expected to have its height and
    // its frames already.
    DwRect message = longPanel->messageLabel()->frame();
    DwRect button = longPanel->cancelButton()->frame();
    EXPECT_GT(longPanel->frame().height(), preferred.height);
    EXPECT_EQ(button.maxY(), longPanel->frame().height() - 10);
    EXPECT_GE(button.minY() - message.maxY(), 10);
    EXPECT_EQ(message.minY(), longPanel->titleLabel()->frame().maxY() + 7);

    // Only the length 1 is odd, so it alone gets the icon. Lengths beyond the message's 169
    // characters take the whole message.
    for (std::size_t length : {1u, 40u, 90u, 130u, 170u, 260u}) {
        auto grown = panel("Title", longMessage.substr(0, std::min(length, longMessage.size())), length % 2, "OK");
        double height = grown->frame().height();
        EXPECT_EQ(height, std::floor(height)) << length;
        // The alert grows about its centre, so half of a change in height goes to each edge.
        // Between even heights that half is a whole number: from 200 to 230 each edge moves by 15,
        // while 231 would put it at 15.5.
        EXPECT_EQ(std::fmod(height, 2), 0) << length;
    }
}

TEST(LDPeerPickerPanel, TheIndicatorLiftsTheTitleAndATableKeepsItInPlace) {
    SysUIDriver driver;
    auto searching = panel("Looking", std::nullopt, true, "Cancel");
    searching->showActivityIndicator(true);
    searching->layoutIfNeeded();
    EXPECT_EQ(searching->titleLabel()->frame().minY(), searching->activityIndicator()->frame().maxY() + 3);
    searching->showActivityIndicator(false);
    // Hiding the indicator moves nothing by itself; the title goes back to its place at the next
    // layout.
    EXPECT_TRUE(searching->panelNeedsLayout());
    searching->layoutIfNeeded();
    // The indicator view stays after it is hidden, so the check asks for its opacity and not for a
    // null pointer.
    EXPECT_FALSE(searching->activityIndicator()->isOpaque());

    // Centred between the icon and the button, the texts stand in the middle of the room.
    DwRect title = searching->titleLabel()->frame();
    double above = title.minY() - searching->iconView()->frame().maxY();
    double below = searching->cancelButton()->frame().minY() - title.maxY();
    // The two gaps may differ by up to 2, so a title placed on a rounded position still passes: 30
    // above and 31 below is centred enough.
    EXPECT_LE(std::abs(above - below), 2);

    auto list = panel("Choose", "never placed", false, "Cancel");
    // Nothing else here tells the panel to hold a list, so asking for the table is what brings it
    // in. It has to happen before the layout that makes room for it.
    Ref<SysTableView> table = list->table();
    list->layoutIfNeeded();
    EXPECT_EQ(list->titleLabel()->frame().minY(), 11);
    // With a table the title is set in 14 points instead of the usual 17 and stands at a fixed
    // height instead of being centred.
    EXPECT_EQ(list->titleLabel()->font()->pointSize(), 14);
    // The table takes the message's room: the label exists, since a message was given, but it is
    // not shown.
    EXPECT_FALSE(list->messageLabel()->isOpaque());
    DwRect well = list->tableWellView()->frame();
    EXPECT_EQ(well.minY(), list->titleLabel()->frame().maxY() + 10 - 5);
    EXPECT_EQ(well.height(), 142);
    double s = LDPeerPickerTableViewCell::separatorHeight();
    // The table starts one separator height above its parent's top and is taller by the same
    // amount, so its bottom stays at 142 - 6 = 136. With a separator of 1 it runs from -1 to 136
    // and is 137 high.
    EXPECT_EQ(table->frame(), (DwRect{0, -s, well.width() - 4, well.height() - 6 + s}));
    EXPECT_EQ(table->rowHeight(), s + 40);
}

TEST(LDPeerPickerPanel, ElementsComeAndGoAndOnlyChangesAskForLayout) {
    SysUIDriver driver;
    auto p = panel(std::nullopt, std::nullopt, false, "Cancel");
    // Without a title there is no label to take the number of lines: the call is ignored, the
    // count reads 0, and no layout is asked for.
    p->setNumberOfTitleLines(3);
    EXPECT_EQ(p->numberOfTitleLines(), 0);
    EXPECT_FALSE(p->panelNeedsLayout());
    p->setTitle("Hello");
    EXPECT_TRUE(p->panelNeedsLayout());
    EXPECT_EQ(p->titleFont()->pointSize(), 17);
    p->layoutIfNeeded();
    // The same text again must not mark the panel, otherwise each repeated update would cost a
    // layout.
    p->setTitle("Hello");
    EXPECT_FALSE(p->panelNeedsLayout());
    // Taking the title away drops its label too, so code that reads titleLabel() has to expect
    // null.
    p->setTitle(std::nullopt);
    EXPECT_FALSE(p->titleLabel());
    EXPECT_FALSE(p->title());
    // The panel has neither icon nor tiles at this point; removing them anyway has to be harmless.
    p->setIcon(nullptr);
    p->setConnectionButtonTypes({});
    EXPECT_TRUE(p->connectionButtons().empty());
}

TEST(LDPeerPickerPanel, ConnectionTilesCarryTheirIconAndCaption) {
    SysUIDriver driver;
    // Set before the tiles are made, so that their captions are looked up in English.
    SysLocale::setPreferredLanguages({"en"});
    auto p = panel(std::nullopt, std::nullopt, false, "Cancel");
    // A type without a caption, here 7, still gets a tile with an empty label, while 0 gets none:
    // four entries make three tiles.
    p->setConnectionButtonTypes({LDConnectionButtonTypeOnline, LDConnectionButtonTypeNearby, 7, 0});
    ASSERT_EQ(p->connectionButtons().size(), 3u);
    EXPECT_EQ(p->connectionButtons()[0]->accessibilityLabel(), "Online");
    EXPECT_EQ(p->connectionButtons()[1]->accessibilityLabel(), "Nearby");
    const Ref<SysButton>& online = p->connectionButtons()[0];
    ASSERT_EQ(online->subviews().size() >= 2, true);
    // The order of the subviews is left open, so one of them with the icon's place and width is
    // enough.
    bool iconAt22 = false;
    for (const Ref<SysView>& view : online->subviews())
        iconAt22 |= view->frame().minY() == 22 && view->frame().width() == 40;
    EXPECT_TRUE(iconAt22);
    EXPECT_EQ(p->connectionButtons()[2]->accessibilityLabel(), "");
    SysLocale::setPreferredLanguages({});
}

TEST(LDPeerPickerPanel, EnglishKeysAreTheirOwnTextAndGermanHasEveryOne) {
    // U+200E is the invisible left-to-right mark. At the start of a text it sets the reading
    // direction, so that a right-to-left name put in for %@ does not turn the sentence round. It
    // belongs to the key, and a lookup without it asks for a different key.
    const std::string mark = "\u200E";
    // The texts with and without a line break are separate keys, so each needs its own
    // translation. A key has to match the one the picker uses byte for byte.
    const std::vector<std::string> keys = {"Looking for peers\u2026",
                                           "Cancel",
                                           "OK",
                                           "Would you like to turn on Bluetooth?",
                                           "Bluetooth must be on to connect to nearby Slateas, Corvos, or Minnos.",
                                           "Bluetooth Communication Error",
                                           "Not supported on this\n%@.",
                                           "Choose a Slatea, Corvo,\nor Minno:",
                                           "Decline",
                                           "Accept",
                                           "Looking for other Slateas, Corvos, or Minnos\u2026",
                                           mark + "%@ would like to connect.",
                                           mark + "%@\nwould like to connect.",
                                           "Connection Lost",
                                           mark + "%@ has declined your request.",
                                           mark + "%@\nhas declined your request.",
                                           "Request declined.",
                                           mark + "Waiting for %@\u2026",
                                           mark + "Waiting for\n%@\u2026",
                                           "Waiting to connect\u2026",
                                           mark + "%@ has cancelled this request.",
                                           mark + "%@\nhas cancelled this request.",
                                           "This request was cancelled.",
                                           "is not available.",
                                           "Online",
                                           "Nearby"};
    SysLocale::setPreferredLanguages({"en"});
    for (const std::string& key : keys)
        EXPECT_EQ(LDPeerPickerText(key), key);
    SysLocale::setPreferredLanguages({"de"});
    // One known translation first, so that the loop below is sure to be reading German texts.
    EXPECT_EQ(LDPeerPickerText("Accept"), "Annehmen");
    for (const std::string& key : keys) {
        std::string german = LDPeerPickerText(key);
        // A text equal to its key counts as not translated, except for the two words that are the
        // same in German.
        EXPECT_TRUE(german != key || key == "OK" || key == "Online") << key;
        // A translation that lost its placeholder would have no place for the peer's name, and one
        // that gained it would show a bare %@.
        EXPECT_EQ(german.find("%@") != std::string::npos, key.find("%@") != std::string::npos) << key;
        EXPECT_EQ(german.rfind(mark, 0) == 0, key.rfind(mark, 0) == 0) << key;
    }
    SysLocale::setPreferredLanguages({});
}

TEST(LDPeerPickerPanel, TitlesAreShortenedToTheWidthWithAnEllipsis) {
    Ref<SysFont> font = SysFont::boldSystemFontOfSize(17);
    double max = LDContentView::maxTextWidth();
    EXPECT_EQ(tailTruncateStringToFit("Bob", font, max), "Bob");
    // When the width is too small even for a shortened text, the string comes back whole. The
    // result can therefore be wider than the limit, here 1.
    EXPECT_EQ(tailTruncateStringToFit("WW", font, 1), "WW");
    std::string name = "Maximiliane Wunderlich-Oberbergen von Hohenzollern";
    std::string shortened = tailTruncateStringToFit(name, font, max);
    EXPECT_LE(SysStringSizeWithFont(shortened, font).width, max);
    // The ellipsis is one character but three bytes in UTF-8, hence the 3 in these cuts. What
    // stands before it has to be the unchanged beginning of the name.
    EXPECT_EQ(shortened.substr(shortened.size() - 3), "\u2026");
    EXPECT_EQ(name.rfind(shortened.substr(0, shortened.size() - 3), 0), 0u);
    // A name with characters beyond one byte is cut between characters.
    std::string wide = "Žofie Přemyslovna Lucemburská z Čech a Moravy";
    std::string cut = tailTruncateStringToFit(wide, font, 120);
    EXPECT_LE(SysStringSizeWithFont(cut, font).width, 120);
    EXPECT_EQ(wide.rfind(cut.substr(0, cut.size() - 3), 0), 0u);
}

namespace {

// Holds one shown alert and keeps the number of its finish notices along with the last one, so a
// test can tell a missing notice from a repeated one.
struct AlertFixture : testing::Test {
    SysUIDriver driver;
    Ref<LDAlertView> alert = make<LDAlertView>();
    int finished = 0;
    SysNotification last;
    // Declared after the counter and the notice it writes to, so it is destroyed before them.
    SysSubscription watch = SysNotificationCenter::defaultCenter().addObserver(
        LDAlertViewDidFinishAnimatingNotification, nullptr, [this](const SysNotification& notice) {
            ++finished;
            last = notice;
        });
    // The alert has to be up before a test notes its frame or swaps a panel, because later frames
    // are compared with that one.
    void SetUp() override {
        alert->show();
        driver.runMainQueue();
    }
};

} // namespace

TEST_F(AlertFixture, TheFirstPanelIsInAtOnceAndATallerOneGrowsTheAlertAboutItsCentre) {
    auto first = panel("One", std::nullopt, true, "OK");
    DwRect before = alert->frame();
    // A swap without animation is complete when the call returns, and it posts no notice.
    alert->setContentViewAnimated(first, false);
    EXPECT_EQ(alert->contentView(), first);
    EXPECT_EQ(alert->frame(), before);
    EXPECT_EQ(finished, 0);

    auto same = panel("Two", std::nullopt, true, "OK");
    alert->setContentViewAnimated(same, true);
    // An animated swap takes half a second, so 0.6 is past its end.
    driver.advance(0.6);
    EXPECT_EQ(alert->frame(), before);

    auto tall = panel("Three", longMessage + " " + longMessage + " " + longMessage, true, "OK");
    // Makes sure that the panel really exceeds the limit; with a lower one the check of the
    // alert's height below would say nothing about the cap.
    ASSERT_GT(tall->frame().height(), LDAlertView::maximumHeight);
    alert->setContentViewAnimated(tall, true);
    driver.advance(0.6);
    EXPECT_EQ(alert->frame().height(), LDAlertView::maximumHeight);
    EXPECT_NEAR(alert->frame().midY(), before.midY(), 0.5);

    // A panel that was swapped out can come back, and the alert shrinks with it instead of staying
    // at its greatest height.
    alert->setContentViewAnimated(first, true);
    driver.advance(0.6);
    EXPECT_EQ(alert->frame().height(), before.height());
}

TEST_F(AlertFixture, AnAnimatedSwapPostsOnceAfterHalfASecondAndPutsTheOldPanelBack) {
    auto first = panel("One", std::nullopt, true, "OK");
    auto second = panel("Two", std::nullopt, false, "OK", "Other");
    alert->setContentViewAnimated(first, false);
    alert->setContentViewAnimated(second, true);
    // Until the animation ends, contentView() still names the old panel, although the swap has
    // been asked for.
    EXPECT_EQ(alert->contentView(), first);
    driver.advance(0.3);
    EXPECT_EQ(finished, 0);
    // At 0.3 seconds the old panel is already out of the alert, with its alpha and transform back
    // to normal. If the animation's values stayed on it, it would look faded or distorted when
    // shown again.
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(first->alpha(), 1);
    EXPECT_EQ(first->transform(), DwTransform());
    // 0.3 + 0.25 = 0.55 seconds in all, just past the end of the swap.
    driver.advance(0.25);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(alert->contentView(), second);
    EXPECT_EQ(last.object, alert);
    EXPECT_EQ(last.userInfo[LDAlertViewOldContentViewUserInfoKey].object(), first);
    EXPECT_EQ(last.userInfo[LDAlertViewNewContentViewUserInfoKey].object(), second);
    // Another second gives a second, late notice the time to show itself.
    driver.advance(1);
    EXPECT_EQ(finished, 1);
    // Swapping in the panel that is already there does nothing and posts nothing, so code that
    // waits for the notice must not ask for the current panel.
    alert->setContentViewAnimated(second, true);
    driver.advance(1);
    EXPECT_EQ(finished, 1);
}
