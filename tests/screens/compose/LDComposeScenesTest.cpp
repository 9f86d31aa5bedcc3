// The friend-request composer against the real daemon and service: a request that fails because
// the service has gone and then because the device's daemon has gone; one that reaches a friend
// chosen among the suggestions; the import page that hands the service the contacts' digests; the
// tablet's sheet with its contact picker; and a device on which adding friends is restricted.

#include "players/support/LDServiceScene.h"

#include "ludora/controls/LDButton.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysPeoplePickerNavigationController.h"
#include "ludora/host/ui/SysPopoverController.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/host/ui/SysTextView.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/host/web/SysWebBrowser.h"
#include "ludora/host/web/SysWebView.h"
#include "ludora/players/LDFriendRequest.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/screens/account/LDImportFriendsViewController.h"
#include "ludora/screens/compose/LDComposeRecipient.h"
#include "ludora/screens/compose/LDComposeRecipientView.h"
#include "ludora/screens/compose/LDComposeSuggestedContactsController.h"
#include "ludora/screens/compose/LDFriendRequestComposeViewController.h"
#include "ludora/screens/compose/LDRecipientSelectionView.h"
#include "ludora/screens/compose/LDRecipientTextField.h"
#include "ludora/screens/compose/LDServerAddFriendsView.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

using namespace ludora;
using namespace ludora::test;

namespace {

namespace fs = std::filesystem;

// Takes on the game's identity before authenticating, and returns the error, if any. Callers
// assert that the result is null, so a failed sign-in stops the scene at its first line.
Ref<SysError> signIn() {
    sceneBecomeGame("org.example.fourinarow");
    return sceneAuthenticate(variable("LUDORA_TEST_ACCOUNT"), scenePassword, std::chrono::seconds(30));
}

/// The device's daemon: the arenad process whose home is this device's folder.
pid_t deviceDaemon() {
    // Written as a whole NAME=value entry, the form in which the process environment stores it.
    const std::string home = std::string("LUDORA_HOME=") + variable("LUDORA_TEST_DEVICE");
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Process folders under /proc have purely numeric names; everything else there is skipped.
        // This also makes the later stoi on the name well defined.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process may end during the walk, or its link may be unreadable. With an error code the
        // call then returns an empty path instead of throwing, and the process is passed over.
        std::error_code ignored;
        if (fs::read_symlink(entry.path() / "exe", ignored).filename() != "arenad")
            continue;
        std::ifstream in(entry.path() / "environ");
        std::string environment(std::istreambuf_iterator<char>(in), {});
        // The environ file is a run of entries, each ended by a zero byte. For "A=1\0B=2\0" the
        // first entry spans 0 to 3 and the next search starts at 4.
        for (std::size_t at = 0; at < environment.size();) {
            std::size_t end = environment.find('\0', at);
            // Compares the entire entry, so a home that ends in "ann" does not match a daemon
            // whose home ends in "ann-tablet".
            if (environment.compare(at, end - at, home) == 0)
                return std::stoi(name);
            // A last entry without its zero byte moves the position to the end of the text, which
            // ends the loop.
            at = end == std::string::npos ? environment.size() : end + 1;
        }
    }
    // Zero stands for no daemon found. Callers must check for it before sending a signal, because
    // kill with process id 0 signals the caller's whole process group.
    return 0;
}

// Counts how the composer ended. Scenes check both counters, so an ending reported as the wrong
// kind, or reported twice, is noticed.
struct Game : LDFriendRequestComposeViewControllerDelegate {
    int finished = 0;
    int cancelled = 0;
    void friendRequestComposeViewControllerDidFinish(const Ref<LDFriendRequestComposeViewController>&) override {
        ++finished;
    }
    bool friendRequestComposeViewControllerWasCancelled(const Ref<LDFriendRequestComposeViewController>&) override {
        ++cancelled;
        return true;
    }
};

/// A game's screen that turns every way.
struct TurningRoot : SysViewController {
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }
};

/// A composer presented over a game's screen, and what the game and the notice center heard.
struct Composing {
    // The members below are initialised before this body runs, so the game and the composer exist
    // here. The delegate and message are set before the composer is presented.
    explicit Composing(SysUIDevice device = SysUIDevice::handset)
        : driver(device) {
        composer->setComposeViewDelegate(game);
        composer->setMessage("Fancy a game?");
        driver.window()->setRootViewController(root);
        root->presentViewControllerAnimatedCompletion(composer, false, nullptr);
        // The handler captures this object's address, so a Composing must stay where it was built
        // while the subscription lasts.
        notice = SysNotificationCenter::defaultCenter().addObserver(LDSentFriendRequestNotificationName, nullptr,
                                                                    [this](const SysNotification&) { ++notices; });
    }
    Ref<LDComposeController> screen() const { return composer->composeController(); }
    Ref<LDComposeRecipientView> field() const { return screen()->recipientSelectionView()->toField(); }
    // Each call moves the clock on by half a second before it looks, so it is meant to be called
    // repeatedly until the compose fields are no longer hidden.
    bool ready() {
        driver.advance(0.5);
        return !screen()->composeFieldsHidden();
    }
    /// Types a name; Return makes it a recipient, else it is still being typed.
    void type(const std::string& text, bool finish) {
        screen()->makeRecipientEntryViewActive();
        // Sends one character at a time, so the field sees a series of keystrokes and not a single
        // piece of text.
        for (char c : text)
            driver.type(std::string(1, c));
        if (finish)
            driver.pressKey(SysKeyCode::returnKey);
        // Long enough for the field's delayed report of its text, which the state of Send depends
        // on.
        driver.advance(1);
    }
    std::vector<std::string> addresses() const {
        std::vector<std::string> result;
        for (const auto& recipient : field()->recipients())
            result.push_back(recipient->address());
        return result;
    }
    // Looks at the most recently shown panel. The result is null when nothing is shown, and also
    // when that panel is some other kind than an alert.
    Ref<SysAlertView> alert() const {
        auto shown = SysButtonPanel::shownPanels();
        return shown.empty() ? nullptr : std::dynamic_pointer_cast<SysAlertView>(shown.back());
    }
    // Triggers the bar button's action directly, without a tap on the screen.
    void send() { screen()->navigationItem()->rightBarButtonItem()->sendAction(); }
    /// Types the start of a name and taps the one suggestion that it brings.
    void chooseSuggestion(const std::string& start) {
        screen()->makeRecipientEntryViewActive();
        driver.type(start);
        const Ref<LDRecipientSelectionView>& area = screen()->recipientSelectionView();
        // A failed assertion here leaves this helper but not the test that called it; the caller
        // finds out through its own check of the addresses.
        ASSERT_TRUE(sceneRunUntil([&] {
            driver.advance(0.1); // the search starts after a pause in typing
            return area->isShowingSearchResults();
        })) << "no suggestion for "
            << start;
        Ref<SysTableView> table = area->suggestedContactsController()->searchResultsTable();
        // Exactly one row is required, because the tap below takes row 0 without looking at whose
        // name it carries.
        ASSERT_EQ(table->numberOfRowsInSection(0), 1u);
        ASSERT_TRUE(driver.tap(table->cellForRowAtIndexPath(SysIndexPath::forRowInSection(0, 0))));
        driver.advance(1);
    }

    SysUIDriver driver;
    std::shared_ptr<Game> game = std::make_shared<Game>();
    Ref<SysViewController> root = make<TurningRoot>();
    Ref<LDFriendRequestComposeViewController> composer = make<LDFriendRequestComposeViewController>();
    int notices = 0;
    SysSubscription notice;
};

} // namespace

// The DISABLED_ prefix keeps these scenes out of an ordinary run. The LDComposeScenes tests at the
// end start them by name, with the device's environment in place.
TEST(LDComposeScenesDevice, DISABLED_SendFailsWithoutTheServiceAndWithoutTheDaemon) {
    ASSERT_FALSE(signIn());
    Composing composing;
    SCENE_UNTIL(composing.ready());
    composing.type("Kim", true);
    // "Lou" is left unfinished on purpose: sending has to turn the remaining text into a
    // recipient, which the check for both addresses confirms.
    composing.type("Lou", false);

    ::kill(std::atoi(variable("LUDORA_TEST_SERVICE_PID")), SIGKILL);
    // The service was killed on the line above, while the device's daemon still runs. This first
    // attempt therefore fails at the service.
    composing.send();
    SCENE_UNTIL(composing.alert());
    EXPECT_EQ(composing.addresses(), (std::vector<std::string>{"Kim", "Lou"})) << "the recipients stay";
    ASSERT_TRUE(composing.driver.pressAlertButton(0));
    composing.driver.advance(1);
    // The alert can be dismissed before the attempt has fully wound down, so the second send waits
    // until the screen is no longer sending.
    SCENE_UNTIL(!composing.screen()->sending());

    pid_t daemon = deviceDaemon();
    ASSERT_GT(daemon, 0);
    ::kill(daemon, SIGKILL);
    // The same recipients are sent again without being retyped, this time with the daemon gone
    // too. It shows that a failure leaves the composer usable.
    composing.send();
    SCENE_UNTIL(composing.alert());
    EXPECT_EQ(composing.addresses(), (std::vector<std::string>{"Kim", "Lou"}));
    EXPECT_EQ(composing.notices, 0) << "no sent notice";
    EXPECT_EQ(composing.game->finished, 0);
    EXPECT_TRUE(composing.driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/compose-scene-failed.png"));
    ASSERT_TRUE(composing.driver.pressAlertButton(0));
    composing.driver.advance(1);
    SCENE_UNTIL(!composing.screen()->sending());
}

// Two sends in one composer: the first has a known contact and an unknown nickname, the second
// only the corrected name.
TEST(LDComposeScenesDevice, DISABLED_OnlyTheUnknownNicknameStaysAndTheCorrectedOneGoesOut) {
    ASSERT_FALSE(signIn());
    Composing composing;
    SCENE_UNTIL(composing.ready());
    EXPECT_EQ(composing.screen()->messageEntryView()->text(), "Fancy a game?");
    composing.chooseSuggestion("Ki");
    EXPECT_EQ(composing.addresses(), std::vector<std::string>{"kim@example.org"}) << "the contact's address";
    composing.type("Nobody Here", false);
    composing.send();
    SCENE_UNTIL(composing.alert());
    // Kim's address has left the field and the unknown name stays, so correcting it and sending
    // again does not address Kim a second time.
    EXPECT_EQ(composing.addresses(), std::vector<std::string>{"Nobody Here"});
    EXPECT_EQ(*composing.alert()->message(), LDLocalizedString("PLEASE_VERIFY_NAME_TRY_AGAIN"));
    composing.driver.advance(0.5); // the alert has faded in, and the field has its new look
    EXPECT_TRUE(composing.driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/compose-scene-unknown.png"));
    ASSERT_TRUE(composing.driver.pressAlertButton(0));
    composing.driver.advance(1);
    SCENE_UNTIL(!composing.screen()->sending());

    // Replaces the whole list, so the unknown nickname goes and "Lou" is the sole recipient of the
    // second send.
    composing.field()->setAddresses({"Lou"});
    composing.send();
    SCENE_UNTIL(composing.game->finished == 1);
    composing.driver.advance(1);
    EXPECT_EQ(composing.notices, 1);
    // Looked at again a second after the wait ended, so a late second callback would show up as 2.
    EXPECT_EQ(composing.game->finished, 1) << "told once";
    EXPECT_FALSE(composing.root->presentedViewController());
}

TEST(LDComposeScenesDevice, DISABLED_TheFriendHasTheRequest) {
    ASSERT_FALSE(signIn());
    // Optional, so that an answer without a list can be told from an empty list of requests.
    std::optional<std::vector<Ref<LDFriendRequest>>> requests;
    bool done = false;
    // The callback writes to local variables by reference, so the scene waits for the done flag
    // before it reads the requests.
    LDLocalPlayer::localPlayer()->loadFriendRequests([&](const auto& found, const Ref<SysError>& error) {
        EXPECT_FALSE(error);
        requests = found;
        done = true;
    });
    SCENE_UNTIL(done);
    ASSERT_TRUE(requests);
    // Exactly one: a repeated delivery would fail here just as a missing one would.
    ASSERT_EQ(requests->size(), 1u);
    EXPECT_EQ((*requests)[0]->message().value_or(""), "Fancy a game?");
}

/// The contacts' digests that the service holds for the account named `account`, as its database has them.
std::set<std::string> storedDigests(const std::string& account) {
    // Stays empty if the database cannot be opened or the query cannot be prepared, so a caller
    // sees the same result as for an account without digests.
    std::set<std::string> digests;
    const std::string path = std::string(variable("LUDORA_TEST_SERVICE_DATA")) + "/arenet.db";
    sqlite3* database = nullptr;
    // Opened read-only, which keeps the test from changing the service's data and from creating
    // the file if it is not there yet.
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The service may be writing at the same moment; SQLite then retries for up to 1000
        // milliseconds before it reports the database as busy.
        sqlite3_busy_timeout(database, 1000);
        sqlite3_stmt* row = nullptr;
        if (sqlite3_prepare_v2(database,
                               "SELECT d.digest FROM contact_digests d JOIN accounts a ON a.id = d.account "
                               "WHERE a.name = ?",
                               -1, &row, nullptr) == SQLITE_OK) {
            // SQLite counts parameters from 1. SQLITE_TRANSIENT makes it take its own copy of the
            // name.
            sqlite3_bind_text(row, 1, account.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(row) == SQLITE_ROW)
                digests.insert(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
        }
        // Also reached when preparing failed. The statement is then still null, and finalizing
        // null does nothing.
        sqlite3_finalize(row);
    }
    // Runs after a failed open as well, because SQLite can hand out a connection even then and it
    // has to be released.
    sqlite3_close(database);
    return digests;
}

TEST(LDComposeScenesDevice, DISABLED_TheImportPageHandsTheServiceTheContacts) {
    ASSERT_FALSE(signIn());
    // Establishes that the account starts without digests, so those found at the end must come
    // from this visit to the import page.
    EXPECT_TRUE(storedDigests("ann@example.org").empty());
    Composing composing;
    // The accessory panel can arrive later than the compose fields, so the scene waits for both
    // before it casts the panel.
    SCENE_UNTIL(composing.ready() && composing.screen()->accessoryView());
    auto panel = std::dynamic_pointer_cast<LDServerAddFriendsView>(composing.screen()->accessoryView());
    ASSERT_TRUE(panel) << "the service offers the friend finder";
    ASSERT_TRUE(composing.driver.tap(panel->friendImportButton()));

    Ref<LDImportFriendsViewController> page;
    // The assignment inside the condition is intended: each try casts the current top controller,
    // and the wait ends once that is the import page.
    SCENE_UNTIL((page = std::dynamic_pointer_cast<LDImportFriendsViewController>(
                     composing.composer->topViewController())) != nullptr);
    // The tests run from left to right and each one guards the next, so nothing is read from a
    // missing web view or request. The address check makes sure that the finder page itself has
    // loaded.
    SCENE_UNTIL(page->webView() && !page->webView()->isLoading() && page->webView()->pagePicture() &&
                page->previousRequest() && page->previousRequest()->url().find("/friends/find") != std::string::npos);
    composing.driver.advance(1);
    EXPECT_TRUE(composing.driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/compose-scene-import.png"));
    // Agrees to the import by clicking the page's own button through script.
    page->webView()->evaluateScript("document.querySelector('button[value=\"yes\"]').click();");

    // Waits for either ending, so a composer that wrongly reports a finish fails at the checks
    // below and not by running out of time.
    SCENE_UNTIL(composing.game->cancelled + composing.game->finished > 0);
    EXPECT_EQ(composing.game->cancelled, 1) << "the game hears that the composer closed";
    EXPECT_EQ(composing.game->finished, 0);
    composing.driver.advance(1);
    EXPECT_FALSE(composing.root->presentedViewController());
    EXPECT_EQ(composing.notices, 0) << "no request went out";

    // Upper-case SHA-1 of each address as it is written on the cards.
    const std::set<std::string> expected{"F2717E0D7ADD6F0E0019E7AF11C1F0BB51C7187A",  // kim@example.org
                                         "25BA4CFEABFA7BF1D8D96F64BD76DB64E1F4DA78",  // lou@example.org
                                         "A4414DE3CE1F77D2615B90C3BA16219B38193CED"}; // ann@example.org
    // The composer closes before the digests are sure to be stored, hence the wait for three of
    // them. The comparison that follows is exact, so an extra or different digest fails too.
    SCENE_UNTIL(storedDigests("ann@example.org").size() >= expected.size());
    EXPECT_EQ(storedDigests("ann@example.org"), expected);
}

TEST(LDComposeScenesDevice, DISABLED_TheTabletSheetsPickerSurvivesARotationAndRefusesThePlayersOwnCard) {
    ASSERT_FALSE(signIn());
    Composing composing(SysUIDevice::tablet);
    SCENE_UNTIL(composing.ready());
    EXPECT_EQ(composing.composer->modalPresentationStyle(), SysModalPresentationStyle::formSheet);
    EXPECT_EQ(composing.composer->view()->frame().size, (DwSize{420, 518})) << "the sheet";

    // A reference to the area held by the screen; its add button is what opens the picker.
    const Ref<LDRecipientSelectionView>& area = composing.screen()->recipientSelectionView();
    composing.screen()->makeRecipientEntryViewActive(); // the add button shows while the field is edited
    composing.driver.advance(1);
    ASSERT_TRUE(composing.driver.tap(area->addContactButton()));
    composing.driver.advance(1);
    Ref<SysPopoverController> popover = composing.screen()->composePopoverController();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isPopoverVisible());
    // A duration of 0 makes the turn immediate. The game's screen underneath accepts every
    // orientation, so the rotation is not refused.
    ASSERT_TRUE(composing.driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeLeft, 0));
    composing.driver.advance(1);
    // Compares the objects themselves: the popover was hidden and shown again, not replaced by a
    // new one.
    EXPECT_EQ(composing.screen()->composePopoverController(), popover) << "the same picker";
    EXPECT_TRUE(popover->isPopoverVisible()) << "back after the rotation";
    EXPECT_TRUE(composing.driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/compose-scene-picker.png"));

    // The player's own card, whose address the service gave at sign-in, cannot be picked.
    Ref<SysView> own = composing.driver.find("Ann Self");
    ASSERT_TRUE(own);
    // The outcome of the tap itself is not asserted. What counts is that no address is added and
    // the picker stays open for another choice.
    composing.driver.tap(own);
    composing.driver.advance(1);
    EXPECT_TRUE(composing.addresses().empty());
    EXPECT_TRUE(popover->isPopoverVisible());
    Ref<SysView> lou = composing.driver.find("Lou Example");
    ASSERT_TRUE(lou);
    ASSERT_TRUE(composing.driver.tap(lou));
    composing.driver.advance(1);
    EXPECT_EQ(composing.addresses(), std::vector<std::string>{"lou@example.org"}) << "one address: added at once";
    // Picking Lou closes the popover as well, in contrast to the refused card before it.
    EXPECT_FALSE(composing.screen()->composePopoverController());
    EXPECT_TRUE(composing.screen()->navigationItem()->rightBarButtonItem()->isEnabled()) << "somebody to send to";

    composing.send();
    // The alert is part of the condition so that a failed send ends the wait at once and is
    // reported by the next check.
    SCENE_UNTIL(composing.game->finished == 1 || composing.alert());
    EXPECT_EQ(composing.game->finished, 1);
    composing.driver.advance(1);
    EXPECT_EQ(composing.notices, 1);
}

TEST(LDComposeScenesDevice, DISABLED_WithAddingFriendsRestrictedOnlyTheAlertShows) {
    ASSERT_FALSE(signIn());
    // There is no wait for readiness here, because the compose fields stay hidden for as long as
    // the restriction applies.
    Composing composing;
    SCENE_UNTIL(composing.alert());
    EXPECT_EQ(*composing.alert()->message(), LDLocalizedString("ADD_FRIENDS_RESTRICTED_TEXT"));
    EXPECT_TRUE(composing.screen()->composeFieldsHidden());
    composing.driver.advance(0.5);
    EXPECT_TRUE(composing.driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/compose-scene-restricted.png"));
    // Dismissing the alert is what closes the composer: the game hears of one cancel and no
    // finish.
    ASSERT_TRUE(composing.driver.pressAlertButton(0));
    composing.driver.advance(1);
    EXPECT_EQ(composing.game->cancelled, 1);
    EXPECT_EQ(composing.game->finished, 0);
    EXPECT_FALSE(composing.root->presentedViewController());
}

// Sets up the service, three accounts and the device folders, then runs each scene above as a
// device test with its own environment. The fixture keeps the service while devices come and go,
// so what one device sends can be read by the next.
class LDComposeScenes : public ::testing::Test, protected SceneFolder {
protected:
    void SetUp() override {
        std::string game = folder.write("ludora-game.json", R"({
            "bundle-id": "org.example.fourinarow", "name": "Four in a Row"})");
        ASSERT_EQ(loadGameFile(game), 0);
        // The first element spells out std::pair to give the list its type; the others are then
        // converted to it. The accounts are added before the service starts.
        for (auto [name, alias] :
             {std::pair{"ann@example.org", "Ann"}, {"kim@example.org", "Kim"}, {"lou@example.org", "Lou"}})
            ASSERT_EQ(addAccount(name, alias), 0);
        startService();
    }
    /// A device signed in to `account`, whose contacts hold Kim, Lou and the player's own card.
    std::vector<std::string> device(const std::string& name, const std::string& account) {
        // Passes the service's process id and data folder to the scene, which uses them to kill
        // the service and to read its database.
        auto environment = SceneFolder::environment(
            name, account,
            {"LUDORA_TEST_SERVICE_PID=" + std::to_string(service->pid()), "LUDORA_TEST_SERVICE_DATA=" + data});
        // The local variable hides the fixture's function of the same name, even within its own
        // initialiser, so the call needs this->.
        fs::path home = this->home(name);
        fs::create_directories(home / "Contacts");
        // The stream is a temporary that closes at the end of the statement, so the cards are on
        // disk before a scene can start. Ann's address matches her account, which makes hers the
        // player's own card.
        std::ofstream(home / "Contacts" / "cards.vcf")
            << "BEGIN:VCARD\nN:Example;Kim;;;\nEMAIL:kim@example.org\nEND:VCARD\n"
               "BEGIN:VCARD\nN:Example;Lou;;;\nEMAIL:lou@example.org\nEND:VCARD\n"
               "BEGIN:VCARD\nN:Self;Ann;;;\nEMAIL:ann@example.org\nEND:VCARD\n";
        return environment;
    }
};

// The scene kills both the service and the daemon itself, so it has this fixture's service to
// itself and no friend's device follows.
TEST_F(LDComposeScenes, SendKeepsTheRecipientsWhenTheServiceOrTheDaemonIsGone) {
    auto ann = device("ann", "ann@example.org");
    runDeviceTest("LDComposeScenesDevice.DISABLED_SendFailsWithoutTheServiceAndWithoutTheDaemon", ann);
    stopDaemon(ann);
}

TEST_F(LDComposeScenes, AGamesComposerReachesTheFriendsOnceCorrected) {
    auto ann = device("ann", "ann@example.org");
    runDeviceTest("LDComposeScenesDevice.DISABLED_OnlyTheUnknownNicknameStaysAndTheCorrectedOneGoesOut", ann);
    stopDaemon(ann);
    // Kim's request went out with the first send and Lou's with the corrected second one. Each
    // friend then signs in on a separate device and must find exactly one request.
    for (const char* friendName : {"kim", "lou"}) {
        auto other = device(friendName, std::string(friendName) + "@example.org");
        runDeviceTest("LDComposeScenesDevice.DISABLED_TheFriendHasTheRequest", other);
        stopDaemon(other);
    }
}

TEST_F(LDComposeScenes, TheImportPageHandsTheServiceTheDigestsAndTheGameHearsThatTheComposerClosed) {
    if (!SysWebBrowser::executable())
        GTEST_SKIP() << "no browser installed (the chromium package)";
    // Uses Ann's account because the scene looks up the digests stored under that name.
    auto ann = device("ann", "ann@example.org");
    runDeviceTest("LDComposeScenesDevice.DISABLED_TheImportPageHandsTheServiceTheContacts", ann);
    stopDaemon(ann);
}

TEST_F(LDComposeScenes, OnATabletTheSheetsPickerSurvivesARotation) {
    // The device's name differs from the account's: it picks the home folder, while the account
    // decides who signs in.
    auto ann = device("ann-tablet", "ann@example.org");
    runDeviceTest("LDComposeScenesDevice.DISABLED_TheTabletSheetsPickerSurvivesARotationAndRefusesThePlayersOwnCard",
                  ann);
    stopDaemon(ann);
    // Lou was the contact picked on the tablet, so signing in as Lou shows that the request
    // arrived and not just that the composer finished.
    auto lou = device("lou", "lou@example.org");
    runDeviceTest("LDComposeScenesDevice.DISABLED_TheFriendHasTheRequest", lou);
    stopDaemon(lou);
}

TEST_F(LDComposeScenes, WithAddingFriendsRestrictedTheGameHearsOfCancel) {
    auto ann = device("ann-restricted", "ann@example.org");
    // Written after device() has created the folders, since a file stream does not make missing
    // ones, and before the scene runs, so the restriction is there when the device starts.
    std::ofstream(folder.path() / "ann-restricted" / "device.json") << R"({"restrictions": {"addingFriends": 2}})";
    runDeviceTest("LDComposeScenesDevice.DISABLED_WithAddingFriendsRestrictedOnlyTheAlertShows", ann);
    stopDaemon(ann);
}
