#include "screens/account/LDSignInAlertsFixture.h"

#include "ludora/core/LDPreferences.h"
#include "ludora/core/records/LDAccountURLResponse.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysPreferences.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/screens/LDModalRootViewController.h"
#include "ludora/screens/account/LDServerWebViewController.h"

#include <filesystem>

namespace ludora {
namespace {

using LDSignInAlertsTest = LDSignInAlertsFixture;
using Tag = LDSignInAlertTag;

Ref<SysError> libraryError(LDErrorCode code) {
    return userErrorForCodeUnderlyingError(code);
}

/// The daemon's sign-in: the silent one finds no account; `ada` with "right" signs in, any other
/// password is wrong.
LDLocalPlayerFixture::Answer accountService() {
    return [](const SysDictionary& body) -> Ref<LDResponse> {
        auto name = body.find("username");
        if (name == body.end())
            return signInAnswer(nullptr, libraryError(LDErrorCode::NotAuthenticated));
        auto password = body.find("password");
        if (password != body.end() && password->second == SysValue("right"))
            return signInAnswer(playerRecord("G:1", "ada"));
        return signInAnswer(nullptr, libraryError(LDErrorCode::InvalidCredentials));
    };
}

TEST_F(LDSignInAlertsTest, TheLoginAlertRetriesAfterAnEmptyOrWrongPasswordAndSignsIn) {
    answer("ld-authenticate-user", accountService());
    auto player = LDLocalPlayer::localPlayer();
    auto outcome = std::make_shared<LDErrorRecord>();
    player->authenticateWithCompletionHandler([outcome](const Ref<SysError>& e) { outcome->handler()(e); });
    ASSERT_TRUE(alertUp(Tag::SignInOrCreate));
    EXPECT_EQ(topAlert()->buttonTitleAtIndex(1), "Use an existing account");
    press(1);
    ASSERT_TRUE(alertUp(Tag::LoginWithAccountName));
    auto login = LDSignInAlerts::shared()->loginAlertView();
    ASSERT_TRUE(login);

    logIn("ada", "");
    ASSERT_TRUE(alertUp(Tag::PasswordIncorrect)) << "an empty password is not sent";
    EXPECT_EQ(requestsFor("ld-authenticate-user").size(), 1u);
    press(1); // Retry
    ASSERT_TRUE(alertUp(Tag::LoginWithAccountName));
    EXPECT_EQ(topAlert(), login) << "the same login alert comes back";
    EXPECT_EQ(LDSignInAlerts::shared()->currentAlert(), login) << "and it is the alert on screen again";
    EXPECT_EQ(login->password().value_or(""), "");

    logIn("ada", "wrong");
    ASSERT_TRUE(alertUp(Tag::PasswordIncorrect));
    press(1);
    ASSERT_TRUE(alertUp(Tag::LoginWithAccountName));
    EXPECT_EQ(login->password().value_or(""), "") << "Retry clears the wrong password";
    logIn("ada", "right");
    ASSERT_TRUE(LDRunMainUntil([&] { return outcome->calls == 1; }));
    EXPECT_EQ(outcome->error, nullptr);
    EXPECT_TRUE(player->isAuthenticated());
    EXPECT_EQ(shownAlerts(), 0);
    EXPECT_FALSE(LDSignInAlerts::shared()->loginAlertView());
    auto sent = requestsFor("ld-authenticate-user");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(bodyOf(sent[2])["validatePasswordOnly"], SysValue(false));
}

TEST_F(LDSignInAlertsTest, ThreeWrongPasswordsInARowForOneNameOfferTheReset) {
    LDPreferences::sharedPreferences()->setPasswordResetURL("https://reset.example.org/");
    std::vector<std::string> opened;
    SysApplication::setURLOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* what;
        std::vector<std::string> names;
        bool accountFlow;
        std::vector<Tag> alerts;
    };
    const std::vector<Case> cases = {
        {"one name",
         {"ada", "ada", "ada"},
         false,
         {Tag::PasswordIncorrect, Tag::PasswordIncorrect, Tag::TooManyWrongPasswords}},
        {"account flow",
         {"ada", "ada", "ada"},
         true,
         {Tag::PasswordIncorrectInAccountFlow, Tag::PasswordIncorrectInAccountFlow, Tag::TooManyWrongPasswords}},
        {"two names",
         {"ada", "bob", "ada"},
         false,
         {Tag::PasswordIncorrect, Tag::PasswordIncorrect, Tag::PasswordIncorrect}},
    };
    auto alerts = LDSignInAlerts::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer("ld-authenticate-user", accountService());
        auto player = LDLocalPlayer::localPlayer();
        if (c.accountFlow)
            player->authenticateExistingAccountWithCompletionHandler(nullptr);
        else
            player->authenticateWithCompletionHandler(nullptr);
        if (!c.accountFlow) {
            ASSERT_TRUE(alertUp(Tag::SignInOrCreate));
            press(1);
        }
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            ASSERT_TRUE(alertUp(Tag::LoginWithAccountName));
            logIn(c.names[i], "wrong");
            ASSERT_TRUE(alertUp(c.alerts[i])) << "attempt " << i + 1;
            if (i + 1 < c.names.size())
                press(topAlert()->cancelButtonIndex() == 0 && topAlert()->numberOfButtons() == 1 ? 0 : 1);
            if (c.accountFlow && i + 1 < c.names.size()) {
                // OK of 104 ends the account flow; start it again as the service's page would.
                player->authenticateExistingAccountWithCompletionHandler(nullptr);
            }
        }
        if (c.alerts.back() == Tag::TooManyWrongPasswords) {
            EXPECT_EQ(alerts->failedLogins(), 0u) << "the count starts again";
            press(1); // Reset password
            EXPECT_EQ(opened.back(), "https://reset.example.org/");
        } else {
            EXPECT_EQ(alerts->failedLogins(), 1u);
        }
        player->cancelAuthentication();
        driver->runMainQueue();
        SysButtonPanel::removeAllPanelsWithoutNotice();
    }
    SysApplication::setURLOpener(nullptr);
    LDPreferences::sharedPreferences()->setPasswordResetURL(std::nullopt);
}

TEST_F(LDSignInAlertsTest, APasswordCheckForAWebScreenNeverFallsBackToALoginWithAnEditableName) {
    auto player = signIn(playerRecord("G:1", "ada"));
    auto record = LDPlayerInternal::internalRepresentation();
    record->playerID = "G:1";
    record->alias = "ada";
    record->accountName = "ada";
    player->setInternalWithFriends(record, std::nullopt);
    answer("ld-authenticate-user", accountService());
    auto checked = std::make_shared<LDErrorRecord>();
    player->authenticateCurrentAccountForWebViewWithCompletionHandler(
        [checked](const Ref<SysError>& e) { checked->handler()(e); });
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_TRUE(alertUp(Tag::LoginForCurrentAccount));
        EXPECT_EQ(LDSignInAlerts::shared()->loginAlertView()->passwordFieldIndex(), 0u) << "the name is fixed";
        logIn("", "wrong");
        if (attempt < 2) {
            ASSERT_TRUE(alertUp(Tag::PasswordIncorrect));
            press(1);
        }
    }
    ASSERT_TRUE(alertUp(Tag::TooManyWrongPasswords));
    press(0);
    ASSERT_TRUE(LDRunMainUntil([&] { return checked->calls == 1; }));
    EXPECT_EQ(checked->code(), static_cast<std::int64_t>(LDErrorCode::InvalidCredentials));
    EXPECT_EQ(shownAlerts(), 0) << "no choice to sign in with another account";
    EXPECT_TRUE(player->isAuthenticated());
    for (const auto& sent : requestsFor("ld-authenticate-user")) {
        if (bodyOf(sent).count("password")) {
            EXPECT_EQ(bodyOf(sent)["validatePasswordOnly"], SysValue(true));
        }
    }
}

TEST_F(LDSignInAlertsTest, ADemoDeviceSaysItsAccountIsLockedAndTheAlertOnlyGoesAway) {
    // Demo mode is read once per process: the demo device is a process of its own, which runs this test
    // from its start.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SysPreferences::setValue(LDStoreDemoModeKey, SysValue(true), LDStoreDemoSettingsSuite);
            bool shown = LDLocalPlayer::localPlayer()->alertUserInStoreDemoModeEnabled();
            driver->runMainQueue();
            auto alert = topAlert();
            bool ok = shown && alert && alert->tag() == 0 && alert->title() == "Demo Mode" &&
                      alert->message() == "Accounts are locked on this demo device." && alert->numberOfButtons() == 1 &&
                      alert->buttonTitleAtIndex(0) == "OK" && LDSignInAlerts::shared()->currentAlert() == alert;
            alert = nullptr;
            ok = ok && driver->pressAlertButton(0);
            driver->advance(1);
            driver->runMainQueue();
            ok = ok && shownAlerts() == 0 && !LDSignInAlerts::shared()->currentAlert() &&
                 !LDLocalPlayer::localPlayer()->isSigningIn();
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_FALSE(LDLocalPlayer::localPlayer()->alertUserInStoreDemoModeEnabled());
    driver->runMainQueue();
    EXPECT_EQ(shownAlerts(), 0);
}

TEST_F(LDSignInAlertsTest, AWithdrawnInviteIsToldByATitleAloneThatOnlyGoesAway) {
    auto tell = LDSignInQuestions::current().alertInviteCancelled;
    ASSERT_TRUE(tell);
    tell("Bo cancelled the game");
    driver->runMainQueue();
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Bo cancelled the game");
    EXPECT_FALSE(alert->message());
    EXPECT_FALSE(alert->delegate());
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "OK");
    driver->advance(0.5);
    driver->savePNG(std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "invite-withdrawn-alert.png");
    alert = nullptr;
    press(0);
    EXPECT_EQ(shownAlerts(), 0);
    EXPECT_FALSE(LDSignInAlerts::shared()->currentAlert()) << "it is not one of the sign-in's alerts";
}

TEST_F(LDSignInAlertsTest, TheServiceStatusBehindANotAuthenticatedAnswerChoosesTheAlert) {
    struct Case {
        std::int64_t status;
        Tag alert;
    };
    for (const Case& c :
         {Case{5046, Tag::AccountDisabled}, Case{5048, Tag::ProfileBlacklisted}, Case{5099, Tag::SignInOrCreate}}) {
        SCOPED_TRACE(c.status);
        answer("ld-authenticate-user", signInAnswer(nullptr, serviceStatus(c.status)));
        auto player = LDLocalPlayer::localPlayer();
        auto outcome = std::make_shared<LDErrorRecord>();
        player->authenticateWithCompletionHandler([outcome](const Ref<SysError>& e) { outcome->handler()(e); });
        ASSERT_TRUE(alertUp(c.alert));
        EXPECT_EQ(shownAlerts(), 1);
        if (c.alert == Tag::SignInOrCreate) {
            press(0);
            ASSERT_TRUE(LDRunMainUntil([&] { return outcome->calls == 1; }));
            EXPECT_EQ(outcome->code(), static_cast<std::int64_t>(LDErrorCode::Cancelled));
        } else {
            press(0);
            ASSERT_TRUE(alertUp(Tag::SignInOrCreate)) << "outside the account flows the way back is alert 101";
            press(0);
            ASSERT_TRUE(LDRunMainUntil([&] { return outcome->calls == 1; }));
        }
    }
}

TEST_F(LDSignInAlertsTest, AServiceAlertWhoseButtonTurnsSignInOffSignsOutAndCancels) {
    SysDictionary alert{{"title", "Welcome"},
                        {"body", "Sign-in can be switched off."},
                        {"cancel-button", SysDictionary{{"label", "Switch off"}, {"action", 2}}},
                        {"other-button", SysDictionary{{"label", "Keep"}}}};
    auto signedIn = signInAnswer(playerRecord("G:1", "ada"));
    signedIn->alertDictionary = alert;
    answer("ld-authenticate-user", signedIn);
    answer("LDUserCancelledAuthenticateRequest", resultAnswer(SysValue(true)));
    auto player = LDLocalPlayer::localPlayer();
    auto outcome = std::make_shared<LDErrorRecord>();
    player->authenticateWithCompletionHandler([outcome](const Ref<SysError>& e) { outcome->handler()(e); });
    ASSERT_TRUE(alertUp(Tag::ServiceMessage));
    EXPECT_EQ(topAlert()->title(), "Welcome");
    EXPECT_EQ(topAlert()->buttonTitleAtIndex(0), "Switch off");
    EXPECT_EQ(topAlert()->buttonTitleAtIndex(1), "Keep");
    press(0);
    ASSERT_TRUE(LDRunMainUntil([&] { return outcome->calls == 1; }));
    EXPECT_EQ(outcome->code(), static_cast<std::int64_t>(LDErrorCode::Cancelled));
    EXPECT_FALSE(player->isAuthenticated());
    auto turnedOff = requestsFor("LDUserCancelledAuthenticateRequest");
    ASSERT_EQ(turnedOff.size(), 1u);
    EXPECT_EQ(bodyOf(turnedOff[0])["disable"], SysValue(true));
    EXPECT_EQ(requestsFor("ld-logout-user").size(), 1u);
}

TEST_F(LDSignInAlertsTest, AnAbortOrTheForegroundTakesTheAlertAwayAndTheRepeatShowsOneFreshAlert) {
    // A sign-in that succeeds forgets earlier cancels, which would keep the repeat from asking.
    auto player = signIn(playerRecord("G:1", "ada"));
    player->reset();
    answer("ld-authenticate-user", accountService());
    player->authenticateWithCompletionHandler(nullptr);
    ASSERT_TRUE(alertUp(Tag::SignInOrCreate));
    press(1);
    ASSERT_TRUE(alertUp(Tag::LoginWithAccountName));
    logIn("ada", "wrong");
    ASSERT_TRUE(alertUp(Tag::PasswordIncorrect));
    press(1); // the login alert again, on screen as the current alert
    ASSERT_TRUE(alertUp(Tag::LoginWithAccountName));
    auto stale = topAlert();

    player->applicationWillEnterForeground();
    driver->runMainQueue();
    EXPECT_FALSE(stale->isVisible()) << "the old login alert leaves with its sign-in";
    driver->advance(1.1);
    ASSERT_TRUE(alertUp(Tag::SignInOrCreate));
    EXPECT_EQ(shownAlerts(), 1) << "exactly one fresh alert";
    EXPECT_FALSE(LDSignInAlerts::shared()->loginAlertView());
}

TEST_F(LDSignInAlertsTest, ConnectionFailedRetriesTheSilentSignIn) {
    auto offlineService = make<SysError>("LDServerErrorDomain", 500);
    answer("ld-authenticate-user", signInAnswer(nullptr, offlineService));
    auto player = LDLocalPlayer::localPlayer();
    auto outcome = std::make_shared<LDErrorRecord>();
    player->authenticateWithCompletionHandler([outcome](const Ref<SysError>& e) { outcome->handler()(e); });
    ASSERT_TRUE(alertUp(Tag::ConnectionFailed));
    answer("ld-authenticate-user", signInAnswer(playerRecord("G:1", "ada")));
    press(1);
    ASSERT_TRUE(LDRunMainUntil([&] { return outcome->calls == 1; }));
    EXPECT_EQ(outcome->error, nullptr);
    EXPECT_EQ(requestsFor("ld-authenticate-user").size(), 2u);
}

TEST_F(LDSignInAlertsTest, CreatingAnAccountWhileOfflineEndsTheSignInWithThatError) {
    answer("ld-authenticate-user", signInAnswer(nullptr, libraryError(LDErrorCode::NotAuthenticated)));
    answer("LDGetStoreBagValuesRequest",
           LDStoreBagResponse::responseWithError(make<SysError>(SysURLErrorDomain, SysURLErrorNotConnectedToInternet)));
    auto player = LDLocalPlayer::localPlayer();
    int notices = 0;
    auto watch = SysNotificationCenter::defaultCenter().addObserver(
        LDPlayerAuthenticationDidChangeNotificationName, player.get(), [&](const SysNotification&) { ++notices; });
    auto outcome = std::make_shared<LDErrorRecord>();
    player->authenticateWithCompletionHandler([outcome](const Ref<SysError>& e) { outcome->handler()(e); });
    ASSERT_TRUE(alertUp(Tag::SignInOrCreate));
    int before = notices;
    press(2);
    ASSERT_TRUE(LDRunMainUntil([&] { return outcome->calls == 1; }));
    EXPECT_EQ(outcome->code(), SysURLErrorNotConnectedToInternet);
    EXPECT_GT(notices, before) << "ended through an abort: waiting requests hear that nobody signed in";
    EXPECT_FALSE(player->isSigningIn());
}

TEST_F(LDSignInAlertsTest, TheAccountPagesGetTheirQueriesEscapedAndNoneWhereAValueIsMissing) {
    auto addresses = LDAccountURLResponse::response();
    addresses->setupURL = "https://example.org/setup";
    addresses->passwordURL = "https://example.org/password";
    addresses->authorizeURL = "https://example.org/authorize";
    addresses->accountName = "a b&c@example.org";
    addresses->playerID = "G:1";
    addresses->authToken = "token";
    using Mode = LDAccountScreenMode;
    struct Case {
        Mode mode;
        std::optional<std::string> email;
        std::optional<std::string> url;
    };
    for (const Case& c :
         {Case{Mode::changePassword, std::nullopt, "https://example.org/password?vantorId=a%20b%26c%40example.org"},
          Case{Mode::setup, "x+y@example.org", "https://example.org/setup?email=x%2By%40example.org"},
          Case{Mode::setup, "", "https://example.org/setup?email="},
          Case{Mode::setup, std::nullopt, "https://example.org/setup"},
          Case{Mode::authorize, std::nullopt, "https://example.org/authorize"}}) {
        SCOPED_TRACE(c.url.value_or(""));
        auto settings = LDSignInAlerts::accountScreenSettingsForMode(c.mode, c.email, *addresses);
        EXPECT_EQ(settings.url, c.url);
    }
    auto authorize = LDSignInAlerts::accountScreenSettingsForMode(Mode::authorize, std::nullopt, *addresses);
    EXPECT_EQ(authorize.playerID, "G:1");
    EXPECT_EQ(authorize.authToken, "token");

    addresses->accountName.reset();
    EXPECT_EQ(LDSignInAlerts::accountScreenSettingsForMode(Mode::changePassword, std::nullopt, *addresses).url,
              "https://example.org/password?vantorId=");
    addresses->passwordURL.reset();
    addresses->setupURL.reset();
    EXPECT_EQ(LDSignInAlerts::accountScreenSettingsForMode(Mode::changePassword, std::nullopt, *addresses).url,
              std::nullopt);
    EXPECT_EQ(LDSignInAlerts::accountScreenSettingsForMode(Mode::setup, "x@example.org", *addresses).url, std::nullopt);
}

TEST_F(LDSignInAlertsTest, ClosingAnAccountScreenGoesOnWithoutAHandlerWhileASignInRuns) {
    answer("ld-authenticate-user", signInAnswer(nullptr, libraryError(LDErrorCode::NotAuthenticated)));
    auto player = LDLocalPlayer::localPlayer();
    player->authenticateWithCompletionHandler(nullptr);
    ASSERT_TRUE(alertUp(Tag::SignInOrCreate));
    press(0);
    ASSERT_TRUE(LDRunMainUntil([&] { return !player->isSigningIn(); }));

    // Signed out and not signing in: nothing follows.
    auto alerts = LDSignInAlerts::shared();
    alerts->showViewControllerWrapInNavController(make<SysViewController>(), true);
    alerts->removeAccountViewController();
    driver->advance(1);
    EXPECT_EQ(shownAlerts(), 0);

    // The service gave no page: the account screen says so, and closing it goes on with the sign-in.
    player->authorizeExistingAccountWithCompletionHandler(nullptr);
    ASSERT_TRUE(LDRunMainUntil([&] {
        driver->runMainQueue();
        return topAlert() && topAlert()->tag() == int(LDServerWebAlertTag::error);
    }));
    press(0);
    ASSERT_TRUE(LDRunMainUntil([&] {
        driver->advance(0.5); // the screen's dismissal
        driver->runMainQueue();
        return topAlert() && topAlert()->tag() == int(Tag::SignInOrCreate);
    })) << "the running sign-in goes back to the first choice";
    press(0);
    ASSERT_TRUE(LDRunMainUntil([&] { return !player->isSigningIn(); }));

    // In the service's own flows a screen closed with nobody signed in ends in error 6, through an
    // abort, so that waiting requests hear of it.
    int notices = 0;
    auto watch = SysNotificationCenter::defaultCenter().addObserver(
        LDPlayerAuthenticationDidChangeNotificationName, player.get(), [&](const SysNotification&) { ++notices; });
    auto outcome = std::make_shared<LDErrorRecord>();
    player->authenticateExistingAccountWithCompletionHandler(
        [outcome](const Ref<SysError>& e) { outcome->handler()(e); });
    ASSERT_TRUE(alertUp(Tag::LoginWithAccountName));
    alerts->showViewControllerWrapInNavController(make<SysViewController>(), true);
    driver->advance(1);
    alerts->removeAccountViewController();
    ASSERT_TRUE(LDRunMainUntil([&] {
        driver->advance(0.1);
        return outcome->calls == 1;
    }));
    EXPECT_EQ(outcome->code(), static_cast<std::int64_t>(LDErrorCode::NotAuthenticated));
    EXPECT_GT(notices, 0);
    driver->advance(1);
    EXPECT_EQ(shownAlerts(), 0) << "the abort took the login alert away";
}

TEST_F(LDSignInAlertsTest, ANewFriendRequestConfirmationTakesTheEarlierAlertAwayUnanswered) {
    auto player = signIn(playerRecord("G:1", "ada"));
    answer("ld-request-friends", resultAnswer(SysDictionary{}));
    LDErrorRecord first, second;
    player->sendFriendRequestToAliasMessageWithCompletionHandler("bob", std::nullopt, first.handler());
    driver->runMainQueue();
    ASSERT_EQ(shownAlerts(), 1);
    EXPECT_EQ(topAlert()->message(), "A friend request will go to bob.");
    player->sendFriendRequestToAliasMessageWithCompletionHandler("cid", std::nullopt, second.handler());
    driver->runMainQueue();
    ASSERT_EQ(shownAlerts(), 1) << "only the newer confirmation is up";
    EXPECT_EQ(topAlert()->message(), "A friend request will go to cid.");
    press(1);
    ASSERT_TRUE(LDRunMainUntil([&] { return second.calls == 1; }));
    auto sent = requestsFor("ld-request-friends");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(SysDescribe(bodyOf(sent[0])).find("cid"), std::string::npos);
    EXPECT_EQ(SysDescribe(bodyOf(sent[0])).find("bob"), std::string::npos);
    EXPECT_EQ(first.calls, 0) << "the dropped request never answers";
}

TEST_F(LDSignInAlertsTest, AScreenOverTheGameGoesThroughAStandInRootAndIsRemovedOncePerShowing) {
    auto alerts = LDSignInAlerts::shared();
    auto window = driver->window();
    auto gameRoot = make<SysViewController>();
    auto gameDelegate = make<SysViewController>(); // any object the game made the window's delegate
    window->setRootViewController(gameRoot);
    window->setDelegate(std::static_pointer_cast<SysObject>(gameDelegate));
    auto screen = make<SysViewController>();
    alerts->showViewControllerWrapInNavController(screen, true);
    driver->advance(1);
    auto root = alerts->rootViewController();
    ASSERT_TRUE(root);
    EXPECT_EQ(window->rootViewController(), root);
    EXPECT_EQ(window->delegate(), std::static_pointer_cast<SysObject>(root));
    auto navigation = std::dynamic_pointer_cast<SysNavigationController>(root->presentedViewController());
    ASSERT_TRUE(navigation) << "the screen comes in a navigation controller";
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(navigation->modalPresentationStyle(), SysModalPresentationStyle::fullScreen) << "on a handset";

    int removed = 0;
    alerts->removeViewControllerWithCompletionHandler([&] { ++removed; });
    driver->advance(1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(window->rootViewController(), gameRoot);
    EXPECT_EQ(window->delegate(), std::static_pointer_cast<SysObject>(gameDelegate));

    // A second removal, as a return to the foreground during a later sign-in would ask, does nothing.
    auto laterRoot = make<SysViewController>();
    window->setRootViewController(laterRoot);
    alerts->removeViewControllerWithCompletionHandler([&] { ++removed; });
    driver->advance(1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(window->rootViewController(), laterRoot);
}

TEST_F(LDSignInAlertsTest, OnTheTabletTheScreenIsAFormSheetAndTheForegroundRemovesItQuietly) {
    driver.reset(); // the old driver gives the screen back its idiom as it goes
    driver = std::make_unique<SysUIDriver>(SysUIDevice::tablet);
    auto gameRoot = make<SysViewController>();
    driver->window()->setRootViewController(gameRoot);
    auto player = signIn(playerRecord("G:1", "ada")); // didAuthenticate, so the foreground repeats
    player->reset();
    hold("LDGetStoreBagValuesRequest"); // the account screen's pages stay on their way
    auto outcome = std::make_shared<LDErrorRecord>();
    player->authorizeExistingAccountWithCompletionHandler([outcome](const Ref<SysError>& e) { outcome->handler()(e); });
    auto alerts = LDSignInAlerts::shared();
    alerts->showViewControllerWrapInNavController(make<SysViewController>(), true);
    driver->advance(1);
    auto root = alerts->rootViewController();
    ASSERT_TRUE(root);
    auto sheet = root->presentedViewController();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->modalPresentationStyle(), SysModalPresentationStyle::formSheet);
    EXPECT_EQ(sheet->formSheetSize(), (DwSize{420, 518}));
    EXPECT_TRUE(sheet->modalPresentationDisallowsMixedOrientations());

    player->applicationWillEnterForeground();
    driver->runMainQueue(); // no time passes: the screen goes without animation
    EXPECT_TRUE(root->stopAuthenticating());
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(driver->window()->rootViewController(), gameRoot);
    EXPECT_FALSE(alerts->rootViewController());
    EXPECT_EQ(shownAlerts(), 0) << "the removal neither asks again";
    EXPECT_EQ(outcome->calls, 0) << "nor finishes the sign-in";

    // The repeat a second later signs in silently and tells the stored handler.
    release("LDGetStoreBagValuesRequest");
    driver->advance(1.1);
    ASSERT_TRUE(LDRunMainUntil([&] { return outcome->calls == 1; }));
    EXPECT_EQ(outcome->error, nullptr);
}

} // namespace
} // namespace ludora
