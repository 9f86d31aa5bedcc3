// The compose screen's frame: where the message goes for each device, orientation and keyboard,
// the height limit on the message, and when the accessory view shows.

#include "ludora/screens/compose/LDAbstractComposeController.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysKeyboard.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysTextView.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/screens/compose/LDComposeRecipient.h"
#include "ludora/screens/compose/LDComposeRecipientView.h"
#include "ludora/screens/compose/LDRecipientSelectionView.h"
#include "ludora/screens/compose/LDRecipientTextField.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ludora {
namespace {

/// Words enough to fill many lines.
std::string words(int count) {
    // Each word takes five characters with its space, so words(80) is 400 characters long.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "word ";
    return text;
}

/// The screen's view, with a recipient field that may be typed into (a subclass makes it so).
void loadWithEditableField(const Ref<LDAbstractComposeController>& compose) {
    // The view is loaded before the To field inside it is reached.
    compose->view();
    compose->recipientSelectionView()->toField()->setEditable(true);
}

// Hosts a compose screen in a navigation controller on a driver of its own, laid out and settled
// by the time the constructor returns. The To field is made editable before the screen appears,
// because the choice of where the caret starts is made on appearing.
class Composer {
public:
    explicit Composer(SysUIDevice device)
        : driver(device) {
        compose = make<LDAbstractComposeController>();
        loadWithEditableField(compose);
        navigation = make<SysNavigationController>(compose);
        driver.window()->setRootViewController(navigation);
        driver.advance(1);
    }
    // The keyboard is reached through a static accessor, so a height left behind could affect the
    // next test.
    ~Composer() { driver.setKeyboardHeight(0); }
    DwRect messageArea() const { return compose->beneathMessageView()->frame(); }
    /// Starts typing into the message, which brings up the keyboard when it has a height.
    void editMessage() {
        compose->makeContentEntryViewActive();
        driver.advance(1);
    }

    // Declared first, so it is built before the controllers and destroyed after them.
    SysUIDriver driver;
    Ref<LDAbstractComposeController> compose;
    Ref<SysNavigationController> navigation;
};

TEST(LDAbstractComposeController, PlacesTheMessageForEachDeviceAndOrientation) {
    {
        // The inner scope ends the handset's driver before the tablet's is created.
        Composer handset(SysUIDevice::handset);
        const double bar = SysScreen::statusBarHeightForOrientation(SysInterfaceOrientation::portrait);
        // The area is centred, as 17 + 286 + 17 fills the 320-point width. A 20-point status bar
        // would put its top at 78.
        EXPECT_EQ(handset.messageArea(), (DwRect{17, 88 - bar / 2, 286, 92}));
        EXPECT_EQ(handset.compose->messageEntryView()->frame(), (DwRect{0, 0, 274, 69}));
        handset.compose->setMessageText("Let's play a round of four in a row!");
        ASSERT_TRUE(handset.driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/compose-base-handset.png"));
        // An empty frame means that no keyboard is up. The landscape area is centred too: 40 + 400
        // + 40 makes 480.
        handset.compose->_resetEntryViewSizeForInterfaceOrientationWithKeyboardFrame(
            SysInterfaceOrientation::landscapeLeft, {});
        // 70 less the status bar would come within 18 points of the 44-point To-field area.
        EXPECT_EQ(handset.messageArea(), (DwRect{40, std::max(70 - bar, 44.0 + 18), 400, 72}));
    }
    Composer tablet(SysUIDevice::tablet);
    const double width = tablet.compose->view()->bounds().size.width;
    EXPECT_EQ(tablet.messageArea(), (DwRect{(width - 364) / 2, 44 + 38, 364, 230}))
        << "80, but no closer than 38 below the 44-point To-field area";
    tablet.compose->setMessageText("Let's play a round of four in a row!");
    ASSERT_TRUE(tablet.driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/compose-base-tablet.png"));
}

TEST(LDAbstractComposeController, ATallKeyboardPushesAHandsetsMessageUpToTheGap) {
    Composer composer(SysUIDevice::handset);
    // Taken with no keyboard showing; the expectations below are offsets from this position.
    const double resting = composer.messageArea().origin.y;
    // Lays the screen out for a chosen To-field height and a keyboard standing on the bottom edge
    // of a 480-point screen, and answers the top of the message.
    auto layOut = [&](double areaHeight, double keyboard) {
        auto area = composer.compose->recipientSelectionView();
        area->setFrame({0, 0, area->frame().size.width, areaHeight});
        composer.compose->_resetEntryViewSizeForInterfaceOrientationWithKeyboardFrame(
            SysInterfaceOrientation::portrait, {0, 480 - keyboard, 320, keyboard});
        return composer.messageArea().origin.y;
    };
    // A 216-point keyboard leaves the message alone. The To-field area is only 10 points high
    // here, so the gap rule stays out of the way.
    EXPECT_EQ(layOut(10, 216), resting);
    // With a 20-point status bar the message rests at 78. A 252-point keyboard lifts it by 34 to
    // 44, which is still below the limit of 10 + 18 = 28. At 400 it stops at that 28. With a
    // 44-point area the limit is 62, which wins over 44.
    EXPECT_EQ(layOut(10, 252), resting - 34);
    EXPECT_EQ(layOut(10, 400), 10 + 18);
    EXPECT_EQ(layOut(44, 252), 44 + 18) << "the gap rule holds it lower";
    EXPECT_EQ(composer.compose->previousKeyboardFrame().size.height, 252);

    // Replaces the remembered 252-point frame with one of no height, so the 252 expected below can
    // only come from the keyboard's own notice.
    layOut(10, 0);
    composer.driver.setKeyboardHeight(252);
    composer.editMessage();
    EXPECT_EQ(composer.compose->previousKeyboardFrame().size.height, 252) << "from the keyboard's notice";
    // The screen sizes the To-field area as the area asks, so the gap below it counts too.
    const double pushed = std::max(resting - 34, composer.compose->recipientSelectionView()->frame().maxY() + 18);
    EXPECT_EQ(composer.messageArea().origin.y, pushed);
    // Hiding the keyboard must not trigger a move back, which would make the text jump under the
    // reader.
    SysKeyboard::automaticKeyboard()->putAway();
    composer.driver.advance(1);
    EXPECT_FALSE(SysKeyboard::automaticKeyboard()->isVisible());
    EXPECT_EQ(composer.messageArea().origin.y, pushed) << "the message stays when the keyboard goes";
}

TEST(LDAbstractComposeController, TheAccessoryShowsOnlyWithTheKeyboardDownAndTheFieldsShown) {
    Composer composer(SysUIDevice::handset);
    composer.driver.setKeyboardHeight(216);
    ASSERT_TRUE(SysKeyboard::automaticKeyboard()->isVisible()) << "the empty screen starts in the recipient field";
    // The frame is empty because the screen sizes and places the accessory itself.
    auto accessory = make<SysView>(DwRect{});
    composer.compose->setAccessoryView(accessory);
    // Accessory and message share a superview, so their frames can be compared without conversion.
    ASSERT_EQ(accessory->superview(), composer.compose->beneathMessageView()->superview());
    const DwRect area = composer.messageArea();
    EXPECT_EQ(accessory->frame().origin.y, area.maxY() + 68);
    EXPECT_EQ(accessory->frame().size.width, area.size.width);
    // Hiding works through alpha: the view stays in the hierarchy with its frame set, ready to
    // reappear.
    EXPECT_EQ(accessory->alpha(), 0) << "hidden under the keyboard";

    SysKeyboard::automaticKeyboard()->putAway();
    composer.driver.advance(1);
    EXPECT_EQ(accessory->alpha(), 1);
    composer.editMessage();
    EXPECT_EQ(accessory->alpha(), 0);
    SysKeyboard::automaticKeyboard()->putAway();
    composer.driver.advance(1);
    EXPECT_EQ(accessory->alpha(), 1);

    // The keyboard is down at this point, so the accessory disappears because of the hidden fields
    // alone, and comes back when they do.
    composer.compose->setComposeFieldsHidden(true);
    EXPECT_EQ(accessory->alpha(), 0);
    EXPECT_EQ(composer.compose->beneathMessageView()->alpha(), 0);
    EXPECT_EQ(composer.compose->recipientSelectionView()->alpha(), 0);
    composer.compose->setComposeFieldsHidden(false);
    EXPECT_EQ(accessory->alpha(), 1);
    EXPECT_EQ(composer.compose->recipientSelectionView()->alpha(), 1);

    // Removing the view first makes a repeated set visible: if the setter didn't return early for
    // the same view, it would add it again.
    accessory->removeFromSuperview();
    composer.compose->setAccessoryView(accessory);
    EXPECT_FALSE(accessory->superview()) << "the same view again does nothing";
}

TEST(LDAbstractComposeController, TheMessageKeepsItsGapBelowTheToFieldAreaAndStaysPutUnderSearchResults) {
    Composer composer(SysUIDevice::handset);
    const auto& area = composer.compose->recipientSelectionView();
    EXPECT_EQ(area->frame().size.width, composer.compose->view()->bounds().size.width)
        << "the area stretches with the screen";
    // Growing the area to 150 puts the lowest allowed top at 168, well below the resting place.
    // The area's new frame counts only once the entry view is laid out again.
    DwRect grown = area->frame();
    grown.size.height = 150;
    area->setFrame(grown);
    composer.compose->_resetEntryViewSize();
    EXPECT_EQ(composer.messageArea().origin.y, 150 + 18) << "pushed down, keeping the gap";

    // Back to the normal height, so the position taken next is the undisturbed one.
    grown.size.height = 44;
    area->setFrame(grown);
    composer.compose->_resetEntryViewSize();
    const DwRect resting = composer.messageArea();
    area->_showSearchResults(false);
    ASSERT_TRUE(area->isShowingSearchResults());
    // A 300-point keyboard would normally push the message up and be remembered. With search
    // results showing, neither may happen, and the rotation that follows must be ignored as well.
    composer.compose->_resetEntryViewSizeForInterfaceOrientationWithKeyboardFrame(SysInterfaceOrientation::portrait,
                                                                                  {0, 180, 320, 300});
    composer.compose->willRotateToInterfaceOrientationDuration(SysInterfaceOrientation::landscapeLeft, 0);
    EXPECT_EQ(composer.messageArea(), resting) << "the search results cover the screen: nothing moves";
    EXPECT_EQ(composer.compose->previousKeyboardFrame(), DwRect()) << "nor is the keyboard frame replaced";
}

/// A screen that a subclass has given a recipient before it appears.
class WithRecipient : public LDAbstractComposeController {
public:
    // The list is an optional that starts out empty, so it has to be created before anything is
    // added. Filling it in the constructor puts the recipient in place before the screen chooses
    // where the caret goes.
    WithRecipient() {
        _recipients.emplace();
        _recipients->push_back(LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty::email, "a@b.org"));
    }
};

TEST(LDAbstractComposeController, TheCaretStartsInTheMessageOnlyWithRecipientsAndNowhereWhileAnAccessoryMayCome) {
    // Shows the screen on a driver of its own and answers whether the message, then the To field,
    // has the caret. Both are read while the driver is still alive.
    auto editing = [](const Ref<LDAbstractComposeController>& compose) {
        SysUIDriver driver;
        loadWithEditableField(compose);
        driver.window()->setRootViewController(make<SysNavigationController>(compose));
        driver.advance(1);
        return std::pair(compose->messageEntryView()->isFirstResponder(),
                         compose->recipientSelectionView()->toField()->textField()->isFirstResponder());
    };
    EXPECT_EQ(editing(make<LDAbstractComposeController>()), std::pair(false, true));
    EXPECT_EQ(editing(make<WithRecipient>()), std::pair(true, false));
    auto waiting = make<LDAbstractComposeController>();
    // Has to be set before the screen appears. A caret in either field would bring up the
    // keyboard, and the accessory is hidden while the keyboard is showing.
    waiting->setMightHaveAccessoryView(true);
    EXPECT_EQ(editing(waiting), std::pair(false, false));
}

TEST(LDAbstractComposeController, AMessageTallerThanItsAreaIsRefusedButMayBeCut) {
    Composer composer(SysUIDevice::handset);
    const auto& text = composer.compose->messageEntryView();
    // Short enough to fit, so the typing that follows is accepted at first.
    composer.compose->setMessageText("Let's play!");
    composer.editMessage();
    composer.driver.type(" Me");
    EXPECT_EQ(text->text(), "Let's play! Me");
    // Typing on is taken only while the message fits; what would overflow is undone, the caret with it.
    const std::string more = words(80);
    // 400 more characters can't fit. Part of them is taken and the rest refused, so the text grows
    // but ends up shorter than everything typed.
    composer.driver.type(more);
    const double area = composer.compose->beneathMessageView()->frame().size.height;
    EXPECT_LE(text->contentSize().height, area);
    EXPECT_LT(text->text().size(), ("Let's play! Me" + more).size());
    EXPECT_EQ(composer.compose->lastMessage(), text->text());
    // The caret stands at the end of what was kept with nothing selected, and the view hasn't
    // scrolled to follow refused text.
    EXPECT_EQ(text->selectedRange(), (SysTextRange{text->text().size(), 0}));
    EXPECT_EQ(text->contentOffset(), (DwPoint{0, 0}));

    // A message put in by code that is already too tall survives an edit and can be cut down.
    const std::string tall = words(120);
    // Setting the message from code isn't limited: all 600 characters stay, although they overflow
    // the area.
    composer.compose->setMessageText(tall);
    composer.driver.type("y");
    EXPECT_EQ(text->text(), tall) << "the game's message is kept, not wiped";
    // The remaining 599 characters are still too tall, but an edit that shortens the text passes
    // without regard to height; otherwise such a message could never be reduced.
    composer.driver.pressKey(SysKeyCode::backspace);
    EXPECT_EQ(text->text(), tall.substr(0, tall.size() - 1)) << "a shorter text is always taken";

    // So does one set on the text view itself before editing begins.
    composer.compose->makeContentEntryViewInactive();
    // Differs from the previous message, so the last check can tell which of the two was kept.
    const std::string other = "Set behind the screen's back " + words(120);
    text->setText(other);
    // Starting to edit must take the view's present text as the one to return to. If it still
    // returned to the previous message, refusing the "y" would bring that one back.
    composer.editMessage();
    composer.driver.type("y");
    EXPECT_EQ(text->text(), other);
}

} // namespace
} // namespace ludora
