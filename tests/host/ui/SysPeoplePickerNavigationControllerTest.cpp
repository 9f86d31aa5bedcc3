// The contact picker over a store of a few people: the delegate's questions in order, a card that
// shows only the displayed properties, and cancelling.

#include "ludora/host/ui/SysPeoplePickerNavigationController.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysViewController.h"

#include "ludora/host/base/SysDeviceFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ludora;

namespace {

// The cards stand in the order Lovelace, Babbage, Me, so a list sorted by last name has to put
// Charles above Ada against the order of the file. Ada's second address shows that a card can
// offer several values, and her telephone number is there to be left out. "N:Me;Myself" reads last
// name first, which gives the composite name "Myself Me".
Ref<SysContactStore> store() {
    return make<SysContactStore>(SysContactStore::peopleFromVCards(
        "BEGIN:VCARD\nN:Lovelace;Ada\nEMAIL;TYPE=HOME:ada@example.org\nEMAIL;TYPE=WORK:countess@example.org\n"
        "TEL;TYPE=CELL:5550100\nEND:VCARD\n"
        "BEGIN:VCARD\nN:Babbage;Charles\nEMAIL:charles@example.org\nEND:VCARD\n"
        "BEGIN:VCARD\nN:Me;Myself\nEMAIL:me@example.org\nEND:VCARD\n"));
}

// Writes one line per question before answering it, so a test can compare the order of the calls
// and their arguments in a single check.
class Recorder : public SysPeoplePickerNavigationControllerDelegate {
public:
    std::vector<std::string> calls;
    // True lets a chosen person lead on to the card. False stands for a delegate that is content
    // with the person alone, so no card follows.
    bool showCards = true;
    static std::string name(const Ref<SysContactPerson>& person) { return person->compositeName().value_or("?"); }
    bool peoplePickerNavigationControllerShouldAllowSelectingPerson(const Ref<SysPeoplePickerNavigationController>&,
                                                                    const Ref<SysContactPerson>& person) override {
        calls.push_back("allow " + name(person));
        // The refusal goes by the displayed name, so the text must stay in step with the third
        // card of store().
        return name(person) != "Myself Me";
    }
    bool
    peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(const Ref<SysPeoplePickerNavigationController>&,
                                                                       const Ref<SysContactPerson>& person) override {
        calls.push_back("person " + name(person));
        return showCards;
    }
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
        const Ref<SysPeoplePickerNavigationController>&, const Ref<SysContactPerson>& person,
        SysContactProperty property, std::int32_t identifier) override {
        // Property and identifier go in as numbers: "4/1" in the test below is the e-mail property
        // and Ada's second address, her first being identifier 0.
        calls.push_back("value " + name(person) + " " + std::to_string(int(property)) + "/" +
                        std::to_string(identifier));
        return false;
    }
    // The call is noted but the picker is not dismissed, which is why it is still presented after
    // a tap on Cancel.
    void peoplePickerNavigationControllerDidCancel(const Ref<SysPeoplePickerNavigationController>&) override {
        calls.push_back("cancel");
    }
};

// Runs once as a handset and once as a tablet, with the picker already on screen when a test body
// starts.
class SysPeoplePickerTest : public ::testing::TestWithParam<SysUIDevice> {
protected:
    SysPeoplePickerTest()
        : driver(GetParam()) {}
    // Store, delegate, displayed properties and prompt are all in place before the picker is
    // presented, so its first list is built from them. Presenting without animation and then
    // moving the clock on by a second leaves a list that can be tapped.
    void SetUp() override {
        root = make<SysViewController>();
        driver.window()->setRootViewController(root);
        picker = make<SysPeoplePickerNavigationController>();
        picker->setAddressBook(store());
        picker->setPeoplePickerDelegate(recorder);
        picker->setDisplayedProperties({SysContactProperty::email});
        picker->setPromptForViewType("Choose a friend to invite.", SysPeoplePickerViewType::people);
        picker->setPlaysSounds(false);
        root->presentViewControllerAnimatedCompletion(picker, false);
        driver.advance(1);
    }
    // Goes into the names of the saved pictures, so the tablet run does not overwrite those of the
    // handset.
    std::string device() const { return GetParam() == SysUIDevice::tablet ? "tablet" : "handset"; }

    SysUIDriver driver;
    Ref<SysViewController> root;
    Ref<SysPeoplePickerNavigationController> picker;
    // Made with the fixture itself, before SetUp hands it to the picker. The fixture keeps its own
    // reference, so the log can be read whatever the picker does with its delegate.
    Ref<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_P(SysPeoplePickerTest, AsksInOrderAndShowsOnlyTheDisplayedValues) {
    ASSERT_TRUE(driver.find("Choose a friend to invite.")) << "the prompt of the people list";
    ASSERT_TRUE(driver.find("Charles Babbage"));
    ASSERT_TRUE(driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/people-picker-" + device() + ".png"));
    // A smaller y is higher on the screen, so Babbage has to be above Lovelace.
    EXPECT_LT(driver.screenCenter(driver.find("Charles Babbage")).y, driver.screenCenter(driver.find("Ada Lovelace")).y)
        << "people in last-name order";

    // The refused person comes first, while the list is still the one controller on the stack. The
    // log must then lack a "person" line, since that question follows a yes to "allow".
    driver.tap(driver.find("Myself Me"));
    driver.advance(1);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"allow Myself Me"}) << "a refused person goes no further";
    EXPECT_EQ(picker->viewControllers().size(), 1u);

    driver.tap(driver.find("Ada Lovelace"));
    driver.advance(1);
    ASSERT_EQ(picker->viewControllers().size(), 2u) << "the card";
    ASSERT_TRUE(driver.find("countess@example.org"));
    EXPECT_FALSE(driver.find("5550100")) << "e-mail values only";
    ASSERT_TRUE(driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/people-picker-card-" + device() + ".png"));
    // The clock does not move after this tap: the delegate hears of the value during the tap
    // itself. The log is not cleared between the steps, so the next check covers the whole
    // conversation from the refusal on.
    driver.tap(driver.find("countess@example.org"));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"allow Myself Me", "allow Ada Lovelace", "person Ada Lovelace",
                                                         "value Ada Lovelace 4/1"}));
}

TEST_P(SysPeoplePickerTest, ADelegateCanTakeAPersonAtOnceAndCancelIsOffered) {
    // The picker is already up, but the recorder reads this flag when it is asked, so the change
    // still counts for the next tap.
    recorder->showCards = false;
    driver.tap(driver.find("Charles Babbage"));
    driver.advance(1);
    EXPECT_EQ(picker->viewControllers().size(), 1u) << "no card when the delegate takes the person";
    ASSERT_TRUE(driver.find("Cancel"));
    driver.tap(driver.find("Cancel"));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"allow Charles Babbage", "person Charles Babbage", "cancel"}));
    EXPECT_EQ(root->presentedViewController(), picker) << "the delegate dismisses the picker";

    // With no delegate to tell, cancel() has to take the other path and dismiss the picker. The
    // clock then runs on so that the dismissal can end.
    picker->setPeoplePickerDelegate({});
    picker->cancel();
    driver.advance(1);
    EXPECT_FALSE(root->presentedViewController()) << "without a delegate the picker closes itself";
}

TEST(SysPeoplePicker, WithoutAStoreOpensTheDevicesOwn) {
    const auto folder = SysDeviceFolder() / "Contacts";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the card is written out and the file closed at the end of this
    // statement, before the picker looks for it.
    std::ofstream(folder / "cards.vcf") << "BEGIN:VCARD\nN:Hopper;Grace\nEND:VCARD\n";
    {
        // The inner block ends the life of the driver and the picker before the folder they read
        // from is removed.
        SysUIDriver driver;
        auto root = make<SysViewController>();
        driver.window()->setRootViewController(root);
        auto picker = make<SysPeoplePickerNavigationController>();
        root->presentViewControllerAnimatedCompletion(picker, false);
        driver.advance(1);
        // No address book was set here, so one that is present was opened by the picker.
        ASSERT_TRUE(picker->addressBook());
        EXPECT_TRUE(driver.find("Grace Hopper"));
    }
    std::filesystem::remove_all(folder);
}

// The generator ends the test names in "handset" or "tablet" instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Devices, SysPeoplePickerTest, ::testing::Values(SysUIDevice::handset, SysUIDevice::tablet),
                         [](const auto& info) { return info.param == SysUIDevice::tablet ? "tablet" : "handset"; });

} // namespace
