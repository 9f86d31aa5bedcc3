// Every public screen over the scripted daemon, in the headless window, under a seeded random stream of
// touches, drags, typed text, keys, rotations, alert buttons, dismissals and clock steps. A screen passes when
// no step throws and the window still renders; the sanitizers catch what goes wrong underneath. The seed is in
// every failure message: LUDORA_MONKEY_SEED=N runs that stream again, LUDORA_MONKEY_STEPS sets its length.

#include "multiplayer/LDTurnBasedFixture.h"

#include "ludora/host/base/SysLocale.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysButtonPanel.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDSession.h"
#include "ludora/peer/LDBluetoothSupport.h"
#include "ludora/peer/LDSConnectivitySettings.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/achievements/LDAchievementViewController.h"
#include "ludora/screens/compose/LDFriendRequestComposeViewController.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewController.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewController.h"
#include "ludora/screens/peerpicker/LDPeerPickerController.h"
#include "ludora/screens/peerpicker/LDPeerPickerControllerDelegate.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewController.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

/// Puts a screen on show over `root`; answers what takes it away again.
using Presenter = std::function<std::function<void(bool animated)>(const Ref<SysViewController>& root, bool animated,
                                                                   const std::shared_ptr<PickerGame>& game)>;

Presenter modally(std::function<Ref<SysViewController>()> build) {
    return [build](const Ref<SysViewController>& root, bool animated, const std::shared_ptr<PickerGame>&) {
        root->presentViewControllerAnimatedCompletion(build(), animated);
        return [root](bool animated) {
            root->dismissViewControllerAnimatedCompletion(animated);
        };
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
     [](const Ref<SysViewController>&, bool, const std::shared_ptr<PickerGame>& game) {
         auto picker = make<LDPeerPickerController>();
         picker->setDelegate(game);
         picker->show();
         return [picker](bool) {
             if (picker->isVisible())
                 picker->dismiss();
         };
     }},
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
    }
    void TearDown() override {
        SysButtonPanel::removeAllPanelsWithoutNotice();
        SysLocale::setPreferredLanguages({});
        LDTurnBasedTest::TearDown();
    }

    /// One stream of `count` random steps on `device`; a failure names the seed and the step.
    void play(unsigned seed, SysUIDevice device, int count) {
        std::fprintf(stderr, "monkey: %s, seed %u\n", GetParam().name, seed);
        std::mt19937 random(seed);
        auto chance = [&](int below) {
            return static_cast<int>(random() % static_cast<unsigned>(below));
        };
        SysUIDriver driver(device);
        auto root = make<TurningRoot>();
        driver.window()->setRootViewController(root);
        auto game = std::make_shared<PickerGame>();
        std::function<void(bool)> dismiss;
        int step = 0;
        std::string last = "presenting";
        try {
            dismiss = GetParam().present(root, chance(2) == 0, game);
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
                    driver.tapAt(point());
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
                    dismiss = GetParam().present(root, chance(2) == 0, game);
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
