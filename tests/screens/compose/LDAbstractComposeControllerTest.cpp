// The compose screen's frame: where the message goes for each device, orientation and keyboard,
// the height limit on the message, and when the accessory view shows.

#include "ludora/screens/compose/LDAbstractComposeController.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysKeyboard.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysTextView.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

/// Words enough to fill many lines.
std::string words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "word ";
    return text;
}

class Composer {
public:
    explicit Composer(SysUIDevice device)
        : driver(device) {
        compose = make<LDAbstractComposeController>();
        navigation = make<SysNavigationController>(compose);
        driver.window()->setRootViewController(navigation);
        driver.advance(1);
    }
    ~Composer() { driver.setKeyboardHeight(0); }
    DwRect messageArea() const { return compose->beneathMessageView()->frame(); }
    /// Starts typing into the message, which brings up the keyboard when it has a height.
    void editMessage() {
        compose->makeContentEntryViewActive();
        driver.advance(1);
    }

    SysUIDriver driver;
    Ref<LDAbstractComposeController> compose;
    Ref<SysNavigationController> navigation;
};

TEST(LDAbstractComposeController, PlacesTheMessageForEachDeviceAndOrientation) {
    {
        Composer handset(SysUIDevice::handset);
        const double bar = SysScreen::statusBarHeightForOrientation(SysInterfaceOrientation::portrait);
        EXPECT_EQ(handset.messageArea(), (DwRect{17, 88 - bar / 2, 286, 92}));
        EXPECT_EQ(handset.compose->messageEntryView()->frame(), (DwRect{0, 0, 274, 69}));
        handset.compose->setMessageText("Let's play a round of four in a row!");
        ASSERT_TRUE(handset.driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/compose-base-handset.png"));
        handset.compose->_resetEntryViewSizeForInterfaceOrientationWithKeyboardFrame(
            SysInterfaceOrientation::landscapeLeft, {});
        EXPECT_EQ(handset.messageArea(), (DwRect{40, 70 - bar, 400, 72}));
    }
    Composer tablet(SysUIDevice::tablet);
    const double width = tablet.compose->view()->bounds().size.width;
    EXPECT_EQ(tablet.messageArea(), (DwRect{(width - 364) / 2, 80, 364, 230}));
    tablet.compose->setMessageText("Let's play a round of four in a row!");
    ASSERT_TRUE(tablet.driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/compose-base-tablet.png"));
}

TEST(LDAbstractComposeController, ATallKeyboardPushesAHandsetsMessageUpToTheGap) {
    Composer composer(SysUIDevice::handset);
    const double resting = composer.messageArea().origin.y;
    struct Case {
        double keyboard;
        double expected;
    };
    for (const Case& c : {Case{216, resting}, Case{252, resting - 34}, Case{400, 18}}) {
        composer.compose->_resetEntryViewSizeForInterfaceOrientationWithKeyboardFrame(
            SysInterfaceOrientation::portrait, {0, 480 - c.keyboard, 320, c.keyboard});
        EXPECT_EQ(composer.messageArea().origin.y, c.expected) << "keyboard " << c.keyboard;
    }
    EXPECT_EQ(composer.compose->previousKeyboardFrame().size.height, 400);

    composer.driver.setKeyboardHeight(252);
    composer.editMessage();
    EXPECT_EQ(composer.compose->previousKeyboardFrame().size.height, 252) << "from the keyboard's notice";
    EXPECT_EQ(composer.messageArea().origin.y, resting - 34);
    composer.compose->makeContentEntryViewInactive();
    composer.driver.advance(1);
    EXPECT_FALSE(SysKeyboard::automaticKeyboard()->isVisible());
    EXPECT_EQ(composer.messageArea().origin.y, resting - 34) << "the message stays when the keyboard goes";
}

TEST(LDAbstractComposeController, TheAccessoryShowsOnlyWithTheKeyboardDownAndTheFieldsShown) {
    Composer composer(SysUIDevice::handset);
    composer.driver.setKeyboardHeight(216);
    auto accessory = make<SysView>(DwRect{});
    composer.compose->setAccessoryView(accessory);
    ASSERT_EQ(accessory->superview(), composer.compose->beneathMessageView()->superview());
    const DwRect area = composer.messageArea();
    EXPECT_EQ(accessory->frame().origin.y, area.maxY() + 68);
    EXPECT_EQ(accessory->frame().size.width, area.size.width);
    EXPECT_EQ(accessory->alpha(), 1);

    composer.editMessage();
    EXPECT_EQ(accessory->alpha(), 0) << "hidden under the keyboard";
    composer.compose->makeContentEntryViewInactive();
    composer.driver.advance(1);
    EXPECT_EQ(accessory->alpha(), 1);

    composer.compose->setComposeFieldsHidden(true);
    EXPECT_EQ(accessory->alpha(), 0);
    EXPECT_EQ(composer.compose->beneathMessageView()->alpha(), 0);
    composer.compose->setComposeFieldsHidden(false);
    EXPECT_EQ(accessory->alpha(), 1);

    accessory->removeFromSuperview();
    composer.compose->setAccessoryView(accessory);
    EXPECT_FALSE(accessory->superview()) << "the same view again does nothing";
}

TEST(LDAbstractComposeController, AMessageTallerThanItsAreaIsRefusedButMayBeCut) {
    Composer composer(SysUIDevice::handset);
    const auto& text = composer.compose->messageEntryView();
    composer.compose->setMessageText("Let's play!");
    composer.editMessage();
    composer.driver.type(" Me");
    EXPECT_EQ(text->text(), "Let's play! Me");
    // Typing on is taken only while the message fits; what would overflow is undone, the caret with it.
    const std::string more = words(80);
    composer.driver.type(more);
    const double area = composer.compose->beneathMessageView()->frame().size.height;
    EXPECT_LE(text->contentSize().height, area);
    EXPECT_LT(text->text().size(), ("Let's play! Me" + more).size());
    EXPECT_EQ(composer.compose->lastMessage(), text->text());
    EXPECT_EQ(text->selectedRange(), (SysTextRange{text->text().size(), 0}));
    EXPECT_EQ(text->contentOffset(), (DwPoint{0, 0}));

    // A message put in by code that is already too tall survives an edit and can be cut down.
    const std::string tall = words(120);
    composer.compose->setMessageText(tall);
    composer.driver.type("y");
    EXPECT_EQ(text->text(), tall) << "the game's message is kept, not wiped";
    composer.driver.pressKey(SysKeyCode::backspace);
    EXPECT_EQ(text->text(), tall.substr(0, tall.size() - 1)) << "a shorter text is always taken";

    // So does one set on the text view itself before editing begins.
    composer.compose->makeContentEntryViewInactive();
    const std::string other = "Set behind the screen's back " + words(120);
    text->setText(other);
    composer.editMessage();
    composer.driver.type("y");
    EXPECT_EQ(text->text(), other);
}

} // namespace
} // namespace ludora
