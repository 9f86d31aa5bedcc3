// Every public screen over the scripted daemon, in the headless window, under a seeded random stream of
// touches, drags, typed text, keys, rotations, alert buttons, dismissals and clock steps. A screen passes when
// no step throws and the window still renders; the sanitizers catch what goes wrong underneath. The seed is in
// every failure message: LUDORA_MONKEY_SEED=N runs that stream again, LUDORA_MONKEY_STEPS sets its length.
// The account screens' pages play from a scripted engine: each page sets its bar, and each bar button or
// alert answer that calls the page back makes it send a command drawn from a stream of the same seed.

#include "multiplayer/LDTurnBasedFixture.h"
#include "support/web/SysScriptedWebEngine.h"

#include "ludora/core/records/LDStoreBagResponse.h"
#include "ludora/host/base/SysLocale.h"
#include "ludora/host/device/SysPhotoLibrary.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysButtonPanel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDSession.h"
#include "ludora/peer/LDBluetoothSupport.h"
#include "ludora/peer/LDSConnectivitySettings.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/players/LDSignInQuestions.h"
#include "ludora/screens/account/LDAccountViewController.h"
#include "ludora/screens/account/LDFriendRequestAlertView.h"
#include "ludora/screens/account/LDImportFriendsViewController.h"
#include "ludora/screens/account/LDPhotoPicker.h"
#include "ludora/screens/account/LDReportProblemViewController.h"
#include "ludora/screens/account/LDServerWebViewController.h"
#include "ludora/screens/account/LDSignInAlerts.h"
#include "ludora/screens/achievements/LDAchievementViewController.h"
#include "ludora/screens/compose/LDFriendRequestComposeViewController.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewController.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewController.h"
#include "ludora/screens/peerpicker/LDPeerPickerController.h"
#include "ludora/screens/peerpicker/LDPeerPickerControllerDelegate.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <random>

using namespace ludora;

namespace {

/// The game's own screen, which turns every way, so that every rotation reaches the screen over it.
struct TurningRoot : SysViewController {
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }
};

/// A game that gives the peer picker a nearby session and otherwise only listens.
struct PickerGame : LDPeerPickerControllerDelegate {
    std::string sessionID = "org.ludora.monkey." + std::to_string(std::random_device{}());
    Ref<LDSession> session;
    void peerPickerControllerDidCancel(const Ref<LDPeerPickerController>&) override {}
    void peerPickerControllerDidConnectPeerToSession(const Ref<LDPeerPickerController>&, const std::string&,
                                                     const Ref<LDSession>&) override {}
    void peerPickerControllerDidSelectConnectionType(const Ref<LDPeerPickerController>&,
                                                     LDPeerPickerConnectionType) override {}
    Ref<LDSession> peerPickerControllerSessionForConnectionType(const Ref<LDPeerPickerController>&,
                                                                LDPeerPickerConnectionType) override {
        session = make<LDSession>(sessionID, "Monkey", LDSessionModePeer);
        return session;
    }
};

Ref<LDMatchRequest> request(std::uint32_t min, std::uint32_t max) {
    auto made = make<LDMatchRequest>();
    made->setMinPlayers(min);
    made->setMaxPlayers(max);
    return made;
}

/// What a stream's screens share: the game's delegate and the stream's own random numbers.
struct Stage {
    std::shared_ptr<PickerGame> game;
    std::mt19937& random;
    int pick(int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); }
};

/// Puts a screen on show over `root`; answers what takes it away again.
using Presenter =
    std::function<std::function<void(bool animated)>(const Ref<SysViewController>& root, bool animated, Stage& stage)>;

Presenter modally(std::function<Ref<SysViewController>()> build) {
    return [build](const Ref<SysViewController>& root, bool animated, Stage&) {
        root->presentViewControllerAnimatedCompletion(build(), animated);
        return [root](bool animated) {
            root->dismissViewControllerAnimatedCompletion(animated);
        };
    };
}

// The service's pages, as the scripted daemon's store bag names them.
constexpr const char* setupPage = "https://service.test/account/setup";
constexpr const char* authorizePage = "https://service.test/account/authorize";
constexpr const char* editPage = "https://service.test/account/edit";
constexpr const char* passwordPage = "https://service.test/account/password";
constexpr const char* reportPage = "https://service.test/report";
constexpr const char* friendsPage = "https://service.test/friends";

/// A web screen in a navigation controller of its own, as the library shows them.
Presenter webScreen(std::function<Ref<LDServerWebViewController>(Stage&)> build) {
    return [build](const Ref<SysViewController>& root, bool animated, Stage& stage) {
        root->presentViewControllerAnimatedCompletion(make<SysNavigationController>(build(stage)), animated);
        return [root](bool animated) {
            root->dismissViewControllerAnimatedCompletion(animated);
        };
    };
}

Ref<LDAccountViewController> accountScreen(Stage& stage) {
    static const LDAccountScreenMode modes[] = {LDAccountScreenMode::setup, LDAccountScreenMode::authorize,
                                                LDAccountScreenMode::changePassword, LDAccountScreenMode::edit};
    static const char* const pages[] = {setupPage, authorizePage, passwordPage, editPage};
    int mode = stage.pick(4);
    LDAccountScreenSettings settings;
    settings.mode = modes[mode];
    settings.url = pages[mode];
    settings.authToken = "T";
    return LDAccountViewController::createWithSettings(settings);
}

/// The sign-in, asked from the start: the player is signed out and the game asks to sign in, so the
/// sign-in's alerts and the account screens come as the scripted service answers.
std::function<void(bool)> signIn(const Ref<SysViewController>&, bool, Stage&) {
    auto player = LDLocalPlayer::localPlayer();
    if (!player->isSigningIn()) {
        player->reset();
        player->setInternalWithFriends(LDPlayerInternal::internalRepresentation(), std::nullopt);
        player->authenticateWithCompletionHandler([](const Ref<SysError>&) {});
    }
    return [](bool) {
        auto player = LDLocalPlayer::localPlayer();
        if (player->isSigningIn() || player->hasWebAuthenticationHandler())
            player->cancelAuthentication();
        LDSignInAlerts::shared()->removeViewControllerWithCompletionHandler(nullptr);
    };
}

/// One of the sign-in's alerts, shown by its tag.
std::function<void(bool)> signInAlert(const Ref<SysViewController>&, bool, Stage& stage) {
    static const std::uint32_t tags[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 112, 113, 114};
    LDSignInAlerts::shared()->showAlertForTag(tags[stage.pick(std::size(tags))]);
    return [](bool) {
        LDSignInAlerts::shared()->removeViewControllerWithCompletionHandler(nullptr);
    };
}

/// The message alert of a friend request; the stream takes every alert away after a dismissal.
std::function<void(bool)> friendRequestAlert(const Ref<SysViewController>&, bool, Stage&) {
    auto alert = make<LDFriendRequestAlertView>(make<LDPlayer>(playerRecord("G:you", "You")));
    alert->show();
    return [](bool) {
        SysButtonPanel::removeAllPanelsWithoutNotice();
    };
}

/// The photo flow over the game's screen, which lets go of the picker once its handler has run.
std::function<void(bool)> photoPicker(const Ref<SysViewController>& root, bool, Stage&) {
    auto picker = make<LDPhotoPicker>(root, root->view());
    auto held = std::make_shared<Ref<LDPhotoPicker>>(picker);
    picker->setCompletionHandler([held] { *held = nullptr; });
    picker->pick();
    return [held](bool) {
        if (Ref<LDPhotoPicker> picker = *held)
            picker->cancel();
    };
}

struct Screen {
    const char* name;
    Presenter present;
};

const Screen screens[] = {
    {"leaderboards", modally([] { return make<LDLeaderboardViewController>(); })},
    {"achievements", modally([] { return make<LDAchievementViewController>(); })},
    {"friend_request_composer", modally([] { return make<LDFriendRequestComposeViewController>(); })},
    {"turn_based_matchmaker", modally([] { return make<LDTurnBasedMatchmakerViewController>(request(2, 4)); })},
    {"real_time_matchmaker", modally([] { return make<LDMatchmakerViewController>(request(2, 4)); })},
    {"peer_picker",
     [](const Ref<SysViewController>&, bool, Stage& stage) {
         auto picker = make<LDPeerPickerController>();
         picker->setDelegate(stage.game);
         picker->show();
         return [picker](bool) {
             if (picker->isVisible())
                 picker->dismiss();
         };
     }},
    {"account", webScreen([](Stage& stage) { return accountScreen(stage); })},
    {"service_page",
     [](const Ref<SysViewController>& root, bool animated, Stage&) {
         // The base screen loads nothing by itself: its owner gives it the page once it is shown.
         auto screen = make<LDServerWebViewController>();
         root->presentViewControllerAnimatedCompletion(make<SysNavigationController>(screen), animated);
         screen->loadURL(std::string(editPage));
         return [root](bool animated) {
             root->dismissViewControllerAnimatedCompletion(animated);
         };
     }},
    {"report_problem", webScreen([](Stage&) {
         return make<LDReportProblemViewController>(make<LDPlayer>(playerRecord("G:you", "You")));
     })},
    {"import_friends", webScreen([](Stage&) { return make<LDImportFriendsViewController>(); })},
    {"photo_picker", photoPicker},
    {"sign_in", signIn},
    {"sign_in_alerts", signInAlert},
    {"friend_request_alert", friendRequestAlert},
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

unsigned baseSeed() {
    const char* given = std::getenv("LUDORA_MONKEY_SEED");
    return given && *given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : 2026u;
}

/// Whether the program runs under the thread sanitizer, which makes drawing text many times slower.
constexpr bool underThreadSanitizer() {
#if defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

int steps() {
    const char* given = std::getenv("LUDORA_MONKEY_STEPS");
    return given && *given ? std::atoi(given) : underThreadSanitizer() ? 20 : 120;
}

class LDScreenMonkeyTest : public LDTurnBasedTest, public testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        LDTurnBasedTest::SetUp();
        SysLocale::setPreferredLanguages({"en"});
        LDSConnectivitySettings::setLoopbackOnly(true);
        LDBluetoothSupport::setBluetoothStatus(LDBluetoothStatusReady);
        LDSignInAlerts::install();
        silentSignIns = 0;
        answerByKey(service);
        std::ofstream(SysPhotoLibrary::folder() / "monkey.png", std::ios::binary) << picture()->pngData();
    }
    void TearDown() override {
        auto player = LDLocalPlayer::localPlayer();
        if (player->isSigningIn() || player->hasWebAuthenticationHandler())
            player->cancelAuthentication();
        LDSignInAlerts::shared()->removeViewControllerWithCompletionHandler(nullptr);
        SysButtonPanel::removeAllPanelsWithoutNotice();
        LDSignInQuestions::setCurrent({});
        LDServerWebViewController::setWebEngineFactory(nullptr);
        SysLocale::setPreferredLanguages({});
        LDTurnBasedTest::TearDown();
    }

    /// The scripted service: a silent sign-in finds no account or asks for one of the account screens,
    /// a typed password that begins with "a" is right, and the store bag names every page.
    static Ref<LDResponse> service(const std::string& key, const SysDictionary& body) {
        if (key == "ld-authenticate-user") {
            if (body.find("username") == body.end()) {
                static const std::int64_t statuses[] = {0, 5029, 0, 5047, 5046, 5048};
                std::int64_t status = statuses[silentSignIns++ % std::size(statuses)];
                return signInAnswer(nullptr, status ? userErrorForCodeUnderlyingError(
                                                          LDErrorCode::NotAuthenticated,
                                                          serverErrorForCodeWithUserInfo(status, std::nullopt))
                                                    : userErrorForCodeUnderlyingError(LDErrorCode::NotAuthenticated));
            }
            auto password = body.find("password");
            if (password != body.end() && password->second.string() && password->second.string()->rfind("a", 0) == 0)
                return signInAnswer(playerRecord(LDBoardsLocalPlayerID, "Me"));
            return signInAnswer(nullptr, userErrorForCodeUnderlyingError(LDErrorCode::InvalidCredentials));
        }
        if (key == "LDGetStoreBagValuesRequest") {
            auto bag = LDStoreBagResponse::response();
            bag->authToken = "T";
            bag->playerID = LDBoardsLocalPlayerID;
            bag->accountName = "me@example.org";
            bag->result = SysDictionary{{"ld-account-setup-page", setupPage}, {"ld-account-authorize", authorizePage},
                                        {"ld-account-edit-page", editPage},   {"ld-report-concern-page", reportPage},
                                        {"ld-password-change", passwordPage}, {LDImportFriendsKey, friendsPage}};
            return bag;
        }
        if (key == "LDAccountCreatedRequest")
            return signInAnswer(playerRecord(LDBoardsLocalPlayerID, "Me"));
        return nullptr;
    }

    /// The silent sign-ins the scripted service has answered in this test.
    static inline std::atomic<int> silentSignIns{0};

    /// A photo for the library, red and green.
    static Ref<SysImage> picture() {
        auto context = DwContext::createBitmap({120, 90}, 1);
        context->setFillColor(DwColor::rgba(1, 0, 0));
        context->fillRect({0, 0, 60, 90});
        context->setFillColor(DwColor::rgba(0, 1, 0));
        context->fillRect({60, 0, 60, 90});
        return SysImage::imageWithDwImage(context->makeImage(), SysImageOrientation::up);
    }

    /// A scripted engine whose pages set their bar, and whose page answers each call back with a command
    /// drawn from `random`: an alert, the photo or contacts flow, a final command, another page.
    static Ref<test::SysScriptedWebEngine> pages(const std::shared_ptr<std::mt19937>& random) {
        auto engine = make<test::SysScriptedWebEngine>();
        test::ScriptedPage page;
        page.commands = {"navbar:title:Page:leftButton:Back:leftCallback:back:rightButton:Go:rightButtonBlue:"
                         "rightCallback:go"};
        for (const char* url : {setupPage, authorizePage, editPage, passwordPage, reportPage, friendsPage})
            engine->page(url, page);
        test::ScriptedPage slow = page;
        slow.ending = test::ScriptedPage::Ending::never;
        engine->page("https://service.test/slow", slow);
        engine->setScriptHandler([random](const std::string&) -> std::vector<std::string> {
            static const char* const answers[] = {
                "confirm:title:Sure-;:message:Really%3F:okButton:Yes:cancelButton:No:okCallback:yes:cancelCallback:no",
                "prompt:title:Nickname:initialValue:Ann:keyboard:email:autoCorrect:off:okCallback:named:"
                "cancelButton:Cancel",
                "photo:",
                "contacts:",
                "navbar:title:Again:rightButton:Go:rightCallback:go:leftButton:Back:leftCallback:back",
                "ludora:status:0:alias:Ann:firstName:Ann:player-id:G-;me:auth-token:T:finished:no",
                "ludora:status:0:vantor-id:me%40example.org",
                "ludora:status:0:sendContacts:yes",
                "ludora:status:5000",
                "ludora:status:5013",
                "ludora:status:77",
                "https://service.test/account/edit",
                "https://service.test/slow",
                "https://elsewhere.test/away",
                "",
            };
            std::string answer = answers[(*random)() % std::size(answers)];
            if (answer.empty())
                return {};
            return {answer};
        });
        return engine;
    }

    /// One stream of `count` random steps on `device`; a failure names the seed and the step.
    void play(unsigned seed, SysUIDevice device, int count) {
        std::fprintf(stderr, "monkey: %s, seed %u\n", GetParam().name, seed);
        std::mt19937 random(seed);
        auto chance = [&](int below) {
            return static_cast<int>(random() % static_cast<unsigned>(below));
        };
        // Each web view closes its engine as it goes, so every web screen gets one of its own; the
        // pages' stream differs from screen to screen, so that each screen's pages go their own way.
        std::uint32_t name = 2166136261u;
        for (const char* c = GetParam().name; *c; ++c)
            name = (name ^ static_cast<unsigned char>(*c)) * 16777619u;
        std::seed_seq pageSeed{seed, name};
        auto pageRandom = std::make_shared<std::mt19937>(pageSeed);
        LDServerWebViewController::setWebEngineFactory([pageRandom] { return pages(pageRandom); });
        SysUIDriver driver(device);
        auto root = make<TurningRoot>();
        driver.window()->setRootViewController(root);
        Stage stage{std::make_shared<PickerGame>(), random};
        std::function<void(bool)> dismiss;
        int step = 0;
        std::string last = "presenting";
        try {
            dismiss = GetParam().present(root, chance(2) == 0, stage);
            driver.advance(0.5);
            for (step = 0; step < count; ++step) {
                DwRect bounds = driver.window()->bounds();
                auto point = [&] {
                    return DwPoint{static_cast<double>(chance(static_cast<int>(bounds.size.width))),
                                   static_cast<double>(chance(static_cast<int>(bounds.size.height)))};
                };
                int kind = chance(100);
                if (kind < 35) {
                    last = "tap";
                    DwPoint at = point();
                    // A quarter of the taps go to the bar along the top, where the screens keep their
                    // buttons: a tap anywhere would hardly ever find them.
                    if (chance(4) == 0)
                        at.y = chance(44);
                    driver.tapAt(at);
                } else if (kind < 50) {
                    last = "drag";
                    driver.drag(point(), point(), 1 + chance(8), 0.05 * (1 + chance(6)));
                } else if (kind < 58) {
                    last = "type";
                    static const char letters[] = "abz AZ@.1-";
                    std::string text;
                    for (int i = 0, length = 1 + chance(6); i < length; ++i)
                        text += letters[chance(sizeof letters - 1)];
                    driver.type(text);
                } else if (kind < 66) {
                    last = "key";
                    static const SysKeyCode keys[] = {
                        SysKeyCode::returnKey, SysKeyCode::escape, SysKeyCode::backspace, SysKeyCode::tab,
                        SysKeyCode::space,     SysKeyCode::home,   SysKeyCode::pageUp,    SysKeyCode::deleteForward};
                    driver.pressKey(keys[chance(std::size(keys))]);
                } else if (kind < 74) {
                    last = "rotate";
                    driver.window()->rotateToInterfaceOrientation(static_cast<SysInterfaceOrientation>(1 + chance(4)),
                                                                  chance(2) ? 0.3 : 0);
                } else if (kind < 82) {
                    last = "alert button";
                    if (auto shown = driver.shownAlerts(); !shown.empty())
                        driver.pressAlertButton(chance(3));
                } else if (kind < 86) {
                    last = "dismiss and present again";
                    dismiss(chance(2) == 0);
                    driver.advance(0.5);
                    SysButtonPanel::removeAllPanelsWithoutNotice();
                    dismiss = GetParam().present(root, chance(2) == 0, stage);
                } else {
                    last = "clock";
                    driver.advance(0.05 * (1 + chance(20)));
                }
                driver.advance(0.02);
                if (step % 10 == 0)
                    driver.render();
            }
            last = "dismissing";
            dismiss(false);
            driver.advance(1);
            driver.render();
        } catch (const std::exception& error) {
            ADD_FAILURE() << GetParam().name << ", seed " << seed << ", step " << step << " (" << last
                          << "): " << error.what();
        }
        SysButtonPanel::removeAllPanelsWithoutNotice();
        driver.window()->setRootViewController(nullptr);
        driver.runMainQueue();
    }
};

TEST_P(LDScreenMonkeyTest, RandomInputOnAHandsetIsClean) {
    play(baseSeed(), SysUIDevice::handset, steps());
}

TEST_P(LDScreenMonkeyTest, RandomInputOnATabletIsClean) {
    play(baseSeed() + 1, SysUIDevice::tablet, steps());
}

INSTANTIATE_TEST_SUITE_P(Screens, LDScreenMonkeyTest, testing::ValuesIn(screens),
                         [](const testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

} // namespace
