/*
 * Shows the login alert and the friend request alert in the fixture's headless window and checks
 * their texts, focus, keyboard handling and layout. The tests set up what an alert reads from the
 * game or the local player first, then build the alert, show it and run the main queue before they
 * read focus or frames. Typed text and keys go through the driver to the field that has the focus,
 * so the focus checks and the typing checks lean on each other. Three tests also save a picture of
 * the alert, which nothing here compares.
 */
#include "screens/account/LDSignInAlertsFixture.h"

#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/account/LDFriendRequestAlertView.h"

#include <filesystem>

namespace ludora {
namespace {

using LDAccountAlertViewsTest = LDSignInAlertsFixture;

/// Hears which button dismissed an alert.
struct DismissRecord : SysAlertViewDelegate {
    // Kept as a list, so that a second dismissal would show up in a comparison and not overwrite
    // the first.
    std::vector<int> dismissed;
    void alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>&, int index) override {
        dismissed.push_back(index);
    }
};

// Puts a fresh record in place of the local player's whole one, so nothing but the account name is
// filled in here. A null name leaves the account without one. The tests call it before they make
// the alert, whose name field is filled from this record.
void setAccountName(std::optional<std::string> name) {
    auto record = LDPlayerInternal::internalRepresentation();
    record->accountName = std::move(name);
    LDLocalPlayer::localPlayer()->setInternalWithFriends(record, std::nullopt);
}

TEST_F(LDAccountAlertViewsTest, AFixedNameInTheSandboxShowsBothLinesAndAsksOnlyForThePassword) {
    LDGame::currentGame()->setSandboxed(true);
    auto record = std::make_shared<DismissRecord>();
    auto alert = make<LDLoginAlertView>(record, "ada@example.org");
    ASSERT_EQ(alert->message(), "Sandbox\nada@example.org");
    // The fields are asserted first because the lines below reach into them by index.
    ASSERT_EQ(alert->numberOfTextFields(), 1u);
    EXPECT_EQ(alert->passwordFieldIndex(), 0u);
    EXPECT_TRUE(alert->textFieldAtIndex(0)->isSecureTextEntry());
    EXPECT_EQ(alert->username(), "ada@example.org");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "Cancel");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "OK");
    alert->show();
    driver->runMainQueue();
    EXPECT_EQ(driver->window()->firstResponder(), alert->textFieldAtIndex(0));

    driver->advance(0.5);
    driver->savePNG(std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "login-alert-fixed.png");
}

TEST_F(LDAccountAlertViewsTest, TheNameFieldIsFilledFromTheAccountAndTheFocusGoesWhereTypingIsNeeded) {
    struct Case {
        std::optional<std::string> known;
        std::size_t focused;
    };
    for (const Case& c : {Case{"ada@example.org", 1}, Case{std::nullopt, 0}}) {
        SCOPED_TRACE(c.known.value_or("no name known"));
        setAccountName(c.known);
        auto alert = make<LDLoginAlertView>(WeakRef<SysAlertViewDelegate>{}, std::nullopt);
        ASSERT_EQ(alert->numberOfTextFields(), 2u);
        EXPECT_EQ(alert->message(), std::nullopt);
        auto name = alert->textFieldAtIndex(0);
        // An absent text and an empty one both count as an empty name field here.
        EXPECT_EQ(name->text().value_or(""), c.known.value_or(""));
        EXPECT_EQ(name->keyboardType(), SysKeyboardType::emailAddress);
        EXPECT_FALSE(name->isSecureTextEntry());
        EXPECT_TRUE(alert->textFieldAtIndex(1)->isSecureTextEntry());
        EXPECT_EQ(alert->textFieldAtIndex(1)->returnKeyType(), SysReturnKeyType::done);
        alert->show();
        driver->runMainQueue();
        EXPECT_EQ(driver->window()->firstResponder(), alert->textFieldAtIndex(c.focused));
        if (c.known) {
            driver->advance(0.5);
            driver->savePNG(std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "login-alert-name.png");
        }
        // Clears the first alert away, so that the second pass reads the focus of its own alert
        // and not of one left over.
        SysButtonPanel::removeAllPanelsWithoutNotice();
    }
}

TEST_F(LDAccountAlertViewsTest, ReturnMovesFromTheNameToThePasswordAndThenPressesOK) {
    setAccountName(std::nullopt);
    // The test holds the record itself, since the alert's delegate parameter is a weak reference.
    auto record = std::make_shared<DismissRecord>();
    auto alert = make<LDLoginAlertView>(record, std::nullopt);
    alert->show();
    driver->runMainQueue();
    // No account name is known, so the focus starts in the name field and this text lands there
    // without a tap.
    ASSERT_TRUE(driver->type("bob@example.org"));
    ASSERT_TRUE(driver->pressKey(SysKeyCode::returnKey));
    EXPECT_TRUE(alert->isVisible()) << "Return in the name field does not answer the alert";
    EXPECT_EQ(driver->window()->firstResponder(), alert->textFieldAtIndex(1));
    ASSERT_TRUE(driver->type("s3cret"));
    ASSERT_TRUE(driver->pressKey(SysKeyCode::returnKey));
    driver->advance(1);
    EXPECT_FALSE(alert->isVisible());
    // Comparing the whole list shows that Return pressed button 1, OK, and that the alert reported
    // it exactly once.
    EXPECT_EQ(record->dismissed, std::vector<int>{1});
    EXPECT_EQ(alert->username(), "bob@example.org") << "the typed name, not a fixed one";
    EXPECT_EQ(alert->password(), "s3cret");
}

TEST_F(LDAccountAlertViewsTest, TheFriendRequestAlertMakesRoomForTheAvatarAndWrapsALongAlias) {
    auto record = LDPlayerInternal::internalRepresentation();
    record->playerID = "G:7";
    record->alias = "A very long alias that cannot possibly fit on one line";
    auto player = make<LDPlayer>(record);
    auto alert = make<LDFriendRequestAlertView>(player);
    ASSERT_EQ(alert->title(), "Send a friend request");
    ASSERT_EQ(alert->numberOfTextFields(), 1u);
    alert->setRequest("Hello there");
    EXPECT_EQ(alert->request(), "Hello there");
    alert->show();
    driver->runMainQueue();

    // The host's own layout of the same alert, for comparison.
    auto plain = make<SysAlertView>(alert->title(), std::nullopt, WeakRef<SysAlertViewDelegate>{}, "Cancel",
                                    std::vector<std::string>{"Send"});
    // Title, buttons and field count now match the friend request alert, so the height difference
    // below is only the room made for the avatar.
    plain->addTextFieldWithValueLabel(std::nullopt, "Message");
    plain->show();
    driver->runMainQueue();
    EXPECT_DOUBLE_EQ(alert->frame().height(), plain->frame().height() + 75);
    // Both alerts are taken down and the first is shown again alone. The frames read below come
    // from this second showing, so they also show that the layout holds when an alert is reused.
    SysButtonPanel::removeAllPanelsWithoutNotice();
    alert->show();
    driver->runMainQueue();

    DwRect field = alert->textFieldAtIndex(0)->frame();
    DwRect avatar = alert->avatarImageView()->frame();
    EXPECT_EQ(avatar.size, (DwSize{56, 75}));
    EXPECT_DOUBLE_EQ(avatar.minX(), field.minX());
    // The 83 points are the avatar's height of 75 and a gap of 8 above the field. A field at y 200
    // puts the avatar from 117 to 192.
    EXPECT_DOUBLE_EQ(avatar.minY(), field.minY() - 83);
    DwRect alias = alert->aliasLabel()->frame();
    EXPECT_DOUBLE_EQ(alias.minX(), avatar.maxX() + 12);
    EXPECT_DOUBLE_EQ(alias.minY(), avatar.minY());
    EXPECT_LE(alias.maxX(), field.maxX());
    EXPECT_GT(alias.height(), 30) << "the alias wraps over several lines";
    // A title without a layout would have its bottom edge at 0 and would pass the next check for
    // nothing.
    EXPECT_GT(alert->titleLabel()->frame().maxY(), 0);
    EXPECT_LT(alert->titleLabel()->frame().maxY(), avatar.minY()) << "the title stays above the avatar";
    driver->advance(0.5);
    driver->savePNG(std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "friend-request-alert.png");
}

} // namespace
} // namespace ludora
