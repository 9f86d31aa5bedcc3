/*
 * Runs the account, report and import screens against a scripted web engine and scripted service
 * answers, from the command a page sends to the request, the completion and the state of the local
 * player. Answers and pages are registered before the screen is shown or the sign-in starts,
 * because showing a screen may already load its page. Work goes through queues, so the tests wait
 * in a loop that settles the window until a request, an alert or a count appears. The later tests
 * reach the same screens through the sign-in alerts, either made for a caller without being shown
 * or put over the game's root, which has to come back afterwards. The counter behind `finished` is
 * shared by the screens of one test and goes up with each completion.
 */
#include "screens/account/LDServerWebScreensFixture.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/multiplayer/LDUsageCounters.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/account/LDAccountViewController.h"
#include "ludora/screens/account/LDImportFriendsViewController.h"
#include "ludora/screens/account/LDReportProblemViewController.h"

namespace ludora {
namespace {

// Used as the page's address in every mode by `open`, so a difference between those tests comes
// from the mode and the commands, not from the address.
constexpr const char* setupPage = "https://service.test/account/setup";

class LDAccountViewControllerTest : public LDServerWebScreensFixture {
protected:
    // Registers the page with its commands before the screen is shown, so that they are in place
    // when it loads. Without commands the page loads and sends nothing until the test calls
    // `pageSends`.
    Ref<LDAccountViewController> open(LDAccountScreenMode mode, std::vector<std::string> commands = {}) {
        page(setupPage, std::move(commands));
        LDAccountScreenSettings settings;
        settings.mode = mode;
        settings.url = setupPage;
        auto screen = LDAccountViewController::createWithSettings(settings);
        show(screen);
        return screen;
    }
    // The record carries a friends list as well, so the sign-in that follows gets its friends from
    // this answer.
    static Ref<LDAuthenticateResponse> created(const std::string& identifier, const std::string& alias) {
        auto record = playerRecord(identifier, alias);
        record->friends = std::vector<std::string>{"F:1"};
        return signInAnswer(record);
    }
};

TEST_F(LDAccountViewControllerTest, SetupNotFinishedStaysAndFinishedSignsIn) {
    answer("LDAccountCreatedRequest", created("P:9", "Cleo"));
    // A colon separates the parts of a command, so one inside a value is written "-;". The player
    // "P-;9" arrives in the request below as "P:9".
    auto screen =
        open(LDAccountScreenMode::setup, {"ludora:status:0:player-id:P-;9:auth-token:T9:alias:Cleo:finished:no"});
    ASSERT_TRUE(LDRunMainUntil([] { return !requestsFor("LDAccountCreatedRequest").empty(); }));
    // Gives the answer time to take effect. Without this step the two checks that nothing has
    // finished could pass merely because the answer was still on its way.
    settle();
    SysDictionary body = bodyOf(requestsFor("LDAccountCreatedRequest")[0]);
    EXPECT_EQ(*body["LDAuthenticatedPlayerKeyV2"].string(), "P:9");
    EXPECT_EQ(*body["LDAuthenticatedTokenKeyV2"].string(), "T9");
    EXPECT_FALSE(body["finished"].boolValue());
    EXPECT_EQ(*finished, 0);
    EXPECT_FALSE(LDLocalPlayer::localPlayer()->isAuthenticated());

    pageSends({"ludora:status:0:vantor-id:cleo%40example.org"});
    ASSERT_TRUE(LDRunMainUntil([&] {
        settle();
        return *finished == 1;
    }));
    auto player = LDLocalPlayer::localPlayer();
    EXPECT_TRUE(player->isAuthenticated());
    EXPECT_EQ(player->playerID(), "P:9");
    EXPECT_EQ(screen->accountName(), "cleo@example.org");
    EXPECT_TRUE(bodyOf(requestsFor("LDAccountCreatedRequest")[1])["finished"].boolValue());
}

TEST_F(LDAccountViewControllerTest, EditSendsADetailOnlyWhenItChanged) {
    signIn(playerRecord("P:1", "Ann"));
    auto screen = open(LDAccountScreenMode::edit);
    // Gives the screen the alias the page is about to send, so that the first command changes
    // nothing. The screen then finishes at once, with no request to wait for.
    screen->setAlias("Ann");
    pageSends({"ludora:status:0:alias:Ann:player-id:P:auth-token:T"});
    EXPECT_EQ(*finished, 1);
    EXPECT_TRUE(requestsFor("LDAccountCreatedRequest").empty()) << "editing never creates an account";
    EXPECT_TRUE(requestsFor("LDAccountEditedRequest").empty());

    // The same screen is used for a second ending, so it gets a handler again. It raises the same
    // counter, which makes 2 below mean one ending for each command.
    screen->setCompletionHandler([counter = finished] { ++*counter; });
    // "Bea" differs from "Ann", so this time a request goes out and the ending has to be waited
    // for.
    pageSends({"ludora:status:0:alias:Bea:firstName:Bea"});
    ASSERT_TRUE(LDRunMainUntil([&] {
        settle();
        return *finished == 2;
    }));
    SysDictionary body = bodyOf(requestsFor("LDAccountEditedRequest").at(0));
    EXPECT_EQ(*body["alias"].string(), "Bea");
}

TEST_F(LDAccountViewControllerTest, CancelSignsOutOnlyAfterACommandAndOnlyOnce) {
    // This page sends no command, so Cancel closes the screen without a logout request.
    auto fresh = open(LDAccountScreenMode::setup);
    fresh->navigationItem()->leftBarButtonItem()->sendAction();
    settle();
    EXPECT_EQ(*finished, 1);
    EXPECT_TRUE(requestsFor("ld-logout-user").empty());
    // The first screen has to leave the root before `open` shows the next one over it.
    root->dismissViewControllerAnimatedCompletion(false);
    settle();

    // Holding the answer back keeps the screen in the middle of signing out, where its state can
    // be checked and where the second press falls.
    hold("ld-logout-user");
    // The command has no status and doesn't finish the screen, yet it is enough to make Cancel
    // sign the player out.
    auto screen = open(LDAccountScreenMode::setup, {"ludora:alias:Ann"});
    Ref<SysBarButtonItem> cancel = screen->navigationItem()->leftBarButtonItem();
    cancel->sendAction();
    cancel->sendAction();
    settle();
    EXPECT_TRUE(screen->isSigningOut());
    EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
    release("ld-logout-user");
    ASSERT_TRUE(LDRunMainUntil([&] {
        settle();
        return *finished == 2;
    }));
    // One more round after the count has reached 2, so that a late second completion or logout
    // from the repeated press would still be seen.
    settle();
    EXPECT_EQ(*finished, 2);
    EXPECT_EQ(requestsFor("ld-logout-user").size(), 1u);
}

TEST_F(LDAccountViewControllerTest, LeavingAnAuthorisationOfASpecialAccountDisablesSignInAndKeepsTheFlag) {
    auto player = LDLocalPlayer::localPlayer();
    // Set before the screen opens. The test ends by checking that it is still set after the logout
    // request, so signing out must not clear it.
    player->setQuelboAccount(true);
    answer("LDUserCancelledAuthenticateRequest", resultAnswer(true));
    // The status in this command brings up the error alert. Its button 0 then takes the screen
    // away, and leaving it this way sends both the cancellation and the logout.
    auto screen = open(LDAccountScreenMode::authorize, {"ludora:status:77"});
    ASSERT_TRUE(webAlert(LDServerWebAlertTag::error));
    ASSERT_TRUE(driver->pressAlertButton(0));
    ASSERT_TRUE(LDRunMainUntil([&] {
        settle();
        return *finished == 1;
    }));
    ASSERT_EQ(requestsFor("LDUserCancelledAuthenticateRequest").size(), 1u);
    EXPECT_EQ(requestsFor("ld-logout-user").size(), 1u);
    EXPECT_TRUE(player->isQuelboAccount());
}

TEST_F(LDAccountViewControllerTest, WithoutAPageTheErrorAlertShows) {
    // No address is set, so the screen has nothing to load and has to show its alert by itself.
    LDAccountScreenSettings settings;
    settings.mode = LDAccountScreenMode::changePassword;
    auto screen = LDAccountViewController::createWithSettings(settings);
    show(screen);
    ASSERT_TRUE(webAlert(LDServerWebAlertTag::error));
    EXPECT_EQ(screen->alert()->title(), LDLocalizedString("CANT_CONNECT_TO_ARENET_ACCOUNT_PAGES_MESSAGE"));
    EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation::landscapeLeft));
}

TEST_F(LDAccountViewControllerTest, TheReportPageNamesThePlayerEscapedAndNeedsOne) {
    auto player = make<LDPlayer>(playerRecord("P 7", "Dan"));
    auto report = make<LDReportProblemViewController>(player);
    report->setBaseURL("https://service.test/report");
    // The identifier is escaped as it joins the base address: the space in "P 7" becomes "%20".
    EXPECT_EQ(report->url(), "https://service.test/report?reported-player-id=P%207");

    answer("LDGetStoreBagValuesRequest", storeBag("T-3"));
    // A screen can be made without a player. The failure appears only once it is shown, so the
    // alert is waited for.
    auto nobody = make<LDReportProblemViewController>(nullptr);
    show(nobody);
    ASSERT_TRUE(LDRunMainUntil([&] {
        settle();
        return bool(webAlert(LDServerWebAlertTag::error));
    }));
}

TEST_F(LDAccountViewControllerTest, ImportFriendsUploadsOnYesAndCloses) {
    page("https://service.test/friends");
    answer("LDGetStoreBagValuesRequest",
           storeBag("T-4", SysDictionary{{LDImportFriendsKey, SysValue(std::string("https://service.test/friends"))}}));
    // The screen is given no address or token here. Both come from the store bag: the page under
    // `LDImportFriendsKey`, and the token "T-4", which goes out with the page request in
    // "x-ld-auth-token".
    auto screen = make<LDImportFriendsViewController>();
    show(screen);
    ASSERT_TRUE(LDRunMainUntil([&] {
        settle();
        return !engine->sentRequestsFor("https://service.test/friends").empty();
    }));
    EXPECT_EQ(engine->sentRequestsFor("https://service.test/friends")[0].fields.at("x-ld-auth-token"), "T-4");
    EXPECT_EQ(screen->navigationItem()->title(), LDLocalizedString("IMPORT_FRIENDS_TITLE"));

    pageSends({"ludora:sendContacts:yes"});
    EXPECT_EQ(*finished, 0) << "no status leaves the screen open";
    // The counter belongs to the process and not to this screen, so the test compares it with its
    // value just before the command instead of with a fixed number.
    std::uint64_t uploads = LDUsageCounters::value("uploadContacts");
    pageSends({"ludora:status:0:sendContacts:yes"});
    EXPECT_EQ(LDUsageCounters::value("uploadContacts"), uploads + 1);
    EXPECT_EQ(*finished, 1);
}

} // namespace
} // namespace ludora

namespace ludora {
namespace {

TEST_F(LDAccountViewControllerTest, CreatingAnAccountFromTheSignInShowsTheSetUpPageThenGivesTheWindowBack) {
    // The sign-in without a typed name is turned down, which is what brings up the alert that
    // offers to create an account.
    answer("ld-authenticate-user",
           signInAnswer(nullptr, userErrorForCodeUnderlyingError(LDErrorCode::NotAuthenticated)));
    answer("LDGetStoreBagValuesRequest",
           storeBag(std::nullopt, SysDictionary{{"ld-account-setup-page", SysValue(std::string(setupPage))}}));
    answer("LDAccountCreatedRequest", created("P:9", "Cleo"));
    page(setupPage);
    auto outcome = std::make_shared<LDErrorRecord>();
    LDLocalPlayer::localPlayer()->authenticateWithCompletionHandler(
        [outcome](const Ref<SysError>& e) { outcome->handler()(e); });
    ASSERT_TRUE(alertUp(LDSignInAlertTag::SignInOrCreate));
    // Button 2 is the choice that leads to the set-up page. The page's address has to come from
    // the store bag first, hence the wait for the engine's request.
    press(2);
    ASSERT_TRUE(LDRunMainUntil([&] {
        settle();
        return !engine->sentRequestsFor(setupPage).empty();
    }));
    EXPECT_NE(driver->window()->rootViewController(), root) << "the screen goes over the game";
    // The game's handler must stay silent while the screen is up. It is called once, without an
    // error, after the page's final command has been answered.
    EXPECT_EQ(outcome->calls, 0);
    pageSends({"ludora:status:0:player-id:P-;9:auth-token:T9:alias:Cleo"});
    ASSERT_TRUE(LDRunMainUntil([&] {
        settle();
        return outcome->calls == 1;
    }));
    EXPECT_FALSE(outcome->error);
    EXPECT_TRUE(LDLocalPlayer::localPlayer()->isAuthenticated());
    // The window gets the very same root back, so the game's own screen is there again after the
    // sign-in.
    EXPECT_EQ(driver->window()->rootViewController(), root);
}

} // namespace
} // namespace ludora

namespace ludora {
namespace {

/// A store-bag answer with every page, the account of `identifier` and a token.
Ref<LDStoreBagResponse> allPages(std::optional<std::string> identifier, std::optional<std::string> name) {
    // Each mode has an address of its own, so a test can tell from the address alone which entry a
    // screen was given.
    auto answer = LDStoreBagResponse::response();
    answer->result = SysDictionary{{"ld-account-setup-page", "https://s.test/setup"},
                                   {"ld-account-authorize", "https://s.test/authorize"},
                                   {"ld-password-change", "https://s.test/password"},
                                   {"ld-account-edit-page", "https://s.test/edit"}};
    answer->playerID = std::move(identifier);
    answer->accountName = std::move(name);
    answer->authToken = "T1";
    answer->pushToken = SysData::fromString("push");
    return answer;
}

// Records one answer from the screen factory. The handler holds a bare pointer to this object, so
// the object has to stay where it is until the call has come; the tests wait for `called` before
// they go on. The flag is separate from the other two fields, so that a call can be told from no
// call whatever it brings.
struct MadeScreen {
    bool called = false;
    Ref<LDAccountViewController> screen;
    Ref<SysError> error;
    LDSignInAlerts::ScreenHandler handler() {
        return [this](const Ref<LDAccountViewController>& s, const Ref<SysError>& e) {
            called = true;
            screen = s;
            error = e;
        };
    }
};

TEST_F(LDAccountViewControllerTest, AScreenMadeForACallerHasThePageOfItsModeAndTheLocalPlayersAccount) {
    struct Case {
        LDAccountScreenMode mode;
        const char* page;
    };
    // Signed out comes first, because the sign-in made in the second pass stays for the rest of
    // the test.
    for (bool signedIn : {false, true}) {
        if (signedIn) {
            auto record = playerRecord("G:1", "ada");
            record->accountName = "ada@example.org";
            signIn(record);
        }
        answer("LDGetStoreBagValuesRequest", allPages("G:answer", "answer@example.org"));
        for (auto [mode, url] : {Case{LDAccountScreenMode::setup, "https://s.test/setup"},
                                 Case{LDAccountScreenMode::authorize, "https://s.test/authorize"},
                                 Case{LDAccountScreenMode::changePassword, "https://s.test/password"},
                                 Case{LDAccountScreenMode::edit, "https://s.test/edit"}}) {
            SCOPED_TRACE(url);
            // A new record for each mode, so that `called` can't still be true from the mode
            // before.
            MadeScreen made;
            LDSignInAlerts::shared()->accountViewControllerForModeCompletionHandler(mode, made.handler());
            ASSERT_TRUE(LDRunMainUntil([&] { return made.called; }));
            ASSERT_TRUE(made.screen);
            EXPECT_FALSE(made.error);
            EXPECT_EQ(made.screen->mode(), mode);
            EXPECT_EQ(made.screen->url(), url);
            EXPECT_EQ(made.screen->playerID(), signedIn ? "G:1" : "G:answer");
            EXPECT_EQ(made.screen->accountName(), signedIn ? "ada@example.org" : "answer@example.org");
            EXPECT_EQ(made.screen->authToken(), "T1");
            EXPECT_EQ(made.screen->pushToken(), SysData::fromString("push"));
            EXPECT_FALSE(made.screen->presentingViewController()) << "nothing is shown";
        }
    }

    // Any error reaches the caller without a screen; to the set-up screen only the lack of a network does.
    for (std::int64_t code : {SysURLErrorNotConnectedToInternet, SysURLErrorTimedOut}) {
        auto failed = LDStoreBagResponse::response();
        failed->error = make<SysError>(SysURLErrorDomain, code);
        answer("LDGetStoreBagValuesRequest", failed);
        MadeScreen forMode, forSetup;
        LDSignInAlerts::shared()->accountViewControllerForModeCompletionHandler(LDAccountScreenMode::edit,
                                                                                forMode.handler());
        // The same failed answer serves both calls. Without a network this one gives an error and
        // no screen; after a timeout it gives a screen and no error, while the call for the edit
        // mode fails both times.
        LDSignInAlerts::shared()->createAccountViewControllerWithEmailCompletionHandler("a b@example.org",
                                                                                        forSetup.handler());
        ASSERT_TRUE(LDRunMainUntil([&] { return forMode.called && forSetup.called; }));
        EXPECT_FALSE(forMode.screen);
        ASSERT_TRUE(forMode.error);
        EXPECT_EQ(forMode.error->code(), code);
        // Decides both checks below: when it is true the set-up call must bring an error and no
        // screen, and when it is false the reverse.
        bool offline = code == SysURLErrorNotConnectedToInternet;
        EXPECT_EQ(!forSetup.screen, offline) << code;
        EXPECT_EQ(forSetup.error != nullptr, offline) << code;
    }
}

TEST_F(LDAccountViewControllerTest, ASetUpScreenForACallerCarriesTheAddressEscaped) {
    // The bag has a token and an account in it, which makes the missing token below a choice of
    // the set-up path and not a gap in the answer.
    answer("LDGetStoreBagValuesRequest", allPages("G:answer", "answer@example.org"));
    MadeScreen made, plain;
    LDSignInAlerts::shared()->createAccountViewControllerWithEmailCompletionHandler("a+b&c@example.org",
                                                                                    made.handler());
    LDSignInAlerts::shared()->createAccountViewControllerWithEmailCompletionHandler(std::nullopt, plain.handler());
    // The handler is optional.
    LDSignInAlerts::shared()->createAccountViewControllerWithEmailCompletionHandler(std::nullopt, nullptr);
    // The call without a handler reports to nobody, so the wait covers only the other two.
    ASSERT_TRUE(LDRunMainUntil([&] { return made.called && plain.called; }));
    ASSERT_TRUE(made.screen);
    EXPECT_EQ(made.screen->mode(), LDAccountScreenMode::setup);
    // Unescaped, the "&" would end the email value early and the "+" could be read as a space.
    // They become "%26" and "%2B", and the "@" becomes "%40".
    EXPECT_EQ(made.screen->url(), "https://s.test/setup?email=a%2Bb%26c%40example.org");
    EXPECT_EQ(made.screen->pushToken(), SysData::fromString("push"));
    EXPECT_FALSE(made.screen->authToken()) << "a new account's page gets no token";
    ASSERT_TRUE(plain.screen);
    // Without an address the page's own URL stays as it is, with no empty query added.
    EXPECT_EQ(plain.screen->url(), "https://s.test/setup");
}

// The service accepts the player but sends an alert along with the answer. The sign-in is held
// open through the alert and the edit screen, and the game hears of it only when that screen has
// finished.
TEST_F(LDAccountViewControllerTest, AServiceAlertsEditButtonOpensTheEditScreenAndTheSignInFinishesAfterIt) {
    SysDictionary alert{
        {"title", "Check your details"},
        {"cancel-button", SysDictionary{{"label", "Later"}}},
        {"other-button", SysDictionary{{"label", "Edit"}, {"action", 1}, {"url", "https://s.test/edit/details"}}}};
    auto signedIn = signInAnswer(playerRecord("G:1", "ada"));
    signedIn->alertDictionary = alert;
    answer("ld-authenticate-user", signedIn);
    answer("LDGetStoreBagValuesRequest", allPages("G:1", "ada@example.org"));
    page("https://s.test/edit/details");
    auto outcome = std::make_shared<LDErrorRecord>();
    LDLocalPlayer::localPlayer()->authenticateWithCompletionHandler(
        [outcome](const Ref<SysError>& e) { outcome->handler()(e); });
    ASSERT_TRUE(alertUp(LDSignInAlertTag::ServiceMessage));
    // Button 0 is "Later", the cancel button, which makes "Edit" button 1.
    press(1);
    ASSERT_TRUE(LDRunMainUntil([&] {
        settle();
        return !engine->sentRequestsFor("https://s.test/edit/details").empty();
    })) << "the button's own page loads";
    auto sent = engine->sentRequestsFor("https://s.test/edit/details");
    auto token = sent[0].fields.find("x-ld-auth-token");
    // Asserted before the iterator is used, since reading a field that was not found would be
    // undefined.
    ASSERT_NE(token, sent[0].fields.end());
    EXPECT_EQ(token->second, "T1");
    EXPECT_NE(driver->window()->rootViewController(), root) << "the screen goes over the game";
    EXPECT_EQ(outcome->calls, 0) << "the sign-in waits for the screen";
    // A bare status of 0, with no changed detail, is enough to close the edit screen and let the
    // sign-in finish.
    pageSends({"ludora:status:0"});
    ASSERT_TRUE(LDRunMainUntil([&] {
        settle();
        return outcome->calls == 1;
    }));
    EXPECT_FALSE(outcome->error);
    EXPECT_TRUE(LDLocalPlayer::localPlayer()->isAuthenticated());
    EXPECT_EQ(driver->window()->rootViewController(), root);
}

} // namespace
} // namespace ludora
