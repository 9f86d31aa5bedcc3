// The real-time matchmaker between devices in processes of their own, through the library, their daemons
// and one service, all real. A hosted game invites Bob, hears of his accept, reports him connected and
// plays: it gets both identifiers, and no peer connection is made on either side. And a game with a
// running two-player match hands it to the screen: both players show as ready, a third friend joins, and
// after Play the three exchange data. Each device runs this program again with one disabled test; the
// accepts are made with the device tool, as a player answering outside the game.

#include "multiplayer/support/LDMatchScene.h"

#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/multiplayer/LDInvite.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewController.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewControllerDelegate.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"

#include <thread>

using namespace ludora;
using namespace ludora::test;

namespace {

const char* const hostedMessage = "Join my server?";
const char* const joinMessage = "Room for one more";

/// What the game hears from the screen, on the main thread.
class SceneGame : public LDMatchmakerViewControllerDelegate {
public:
    void matchmakerViewControllerWasCancelled(const Ref<LDMatchmakerViewController>&) override {
        lines.push_back("cancelled");
    }
    void matchmakerViewControllerDidFailWithError(const Ref<LDMatchmakerViewController>&,
                                                  const Ref<SysError>& error) override {
        lines.push_back("error " + (error ? error->description() : std::string()));
    }
    bool matchmakerViewControllerDidFindMatch(const Ref<LDMatchmakerViewController>&,
                                              const Ref<LDMatch>& match) override {
        lines.push_back("match");
        found = match;
        return true;
    }
    bool matchmakerViewControllerDidFindPlayers(const Ref<LDMatchmakerViewController>&,
                                                const std::vector<std::string>& playerIDs) override {
        lines.push_back("players");
        players = playerIDs;
        return true;
    }
    void matchmakerViewControllerDidReceiveAcceptFromHostedPlayer(const Ref<LDMatchmakerViewController>&,
                                                                  const std::string& playerID) override {
        accepted.push_back(playerID);
    }

    std::vector<std::string> lines;
    std::vector<std::string> accepted;
    std::vector<std::string> players;
    Ref<LDMatch> found;
};

/// The public screen presented modally over the game, in a headless window.
struct Presented {
    SysUIDriver driver;
    std::shared_ptr<SceneGame> game = std::make_shared<SceneGame>();
    Ref<LDMatchmakerViewController> screen;

    explicit Presented(Ref<LDMatchmakerViewController> made, const std::function<void()>& before = {})
        : screen(std::move(made)) {
        screen->setMatchmakerDelegate(game);
        if (before)
            before();
        auto root = make<SysViewController>();
        driver.window()->setRootViewController(root);
        root->presentViewControllerAnimatedCompletion(screen, false);
        driver.render();
    }
    const Ref<LDMatchmakerViewControllerPrivate>& body() const { return screen->privateViewController(); }
    /// Runs the main queue and the screen's clock until `done`.
    bool until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(90)) {
        return sceneRunUntil(
            [&] {
                driver.advance(0.05);
                return done();
            },
            limit);
    }
    /// The slots as "ME:8", "ID:2" and "-" for an empty one.
    std::vector<std::string> slots() const {
        std::vector<std::string> names;
        for (const auto& slot : body()->invitedFriends()) {
            if (slot == body()->emptyPlayer())
                names.push_back("-");
            else
                names.push_back(slot->playerID().value_or("?") + ":" + std::to_string(slot->inviteStatus()));
        }
        return names;
    }
    bool playEnabled() const {
        Ref<SysBarButtonItem> play = body()->playButton();
        return play && play->isEnabled();
    }
    /// Invites `playerIDs` as the friend picker hands them over, once the screen may invite.
    void invite(const std::vector<std::string>& playerIDs, const std::string& message) {
        ASSERT_TRUE(until([&] { return body()->pushStatus() == 1 && !body()->loadingFriends(); }))
            << "push on and the friends loaded";
        std::vector<Ref<LDPlayer>> players;
        bool loaded = false;
        LDPlayer::loadPlayersForIdentifiersWithCompletionHandler(
            playerIDs, [&](const std::optional<std::vector<Ref<LDPlayer>>>& found, const Ref<SysError>& error) {
                EXPECT_FALSE(error);
                players = found.value_or(std::vector<Ref<LDPlayer>>{});
                loaded = true;
            });
        ASSERT_TRUE(until([&] { return loaded; }));
        ASSERT_EQ(players.size(), playerIDs.size());
        body()->friendPickerViewControllerDidFinishWithPlayersInviteMessage(nullptr, players, message);
        // Delivered once the service named the devices that got it.
        ASSERT_TRUE(until([&] {
            for (const auto& player : playerIDs)
                if (!body()->pushTokens().count(player))
                    return false;
            return true;
        })) << "the invitation was delivered";
    }
    /// Presses Play as the player does.
    void play() {
        Ref<SysBarButtonItem> button = body()->playButton();
        ASSERT_TRUE(button && button->isEnabled());
        button->sendAction();
    }
};

/// Takes the invitation that this device's user accepted outside the game, as the game's handler does.
Ref<LDInvite> awaitInvite() {
    Ref<LDInvite> invite;
    LDMatchmaker::sharedMatchmaker()->setInviteHandler(
        [&](const Ref<LDInvite>& accepted, const LDMatchmaker::PlayerIDs&) { invite = accepted; });
    EXPECT_TRUE(sceneRunUntil([&] { return bool(invite); }, std::chrono::seconds(90))) << "no invite came";
    LDMatchmaker::sharedMatchmaker()->setInviteHandler(nullptr);
    return invite;
}

std::string line(const char* verb, const std::string& playerID, const std::string& text) {
    return std::string(verb) + " " + playerID + " " + text;
}

/// Every device sends its greeting to all once every device is ready to hear, and waits for the others'
/// greetings; it stays in the match until all of them heard theirs.
void exchangeGreetings(const Ref<LDMatch>& match, const std::shared_ptr<SceneMatchDelegate>& delegate,
                       const std::vector<std::string>& others) {
    std::string me = sceneName();
    sceneLeave(me + "-listening");
    for (const auto& name : others)
        sceneAwait(name + "-listening");
    Ref<SysError> error;
    EXPECT_TRUE(
        match->sendDataToAllPlayersWithDataMode(sceneBytes("hello from " + me), LDMatchDataModeReliable, &error));
    EXPECT_FALSE(error);
    for (const auto& name : others) {
        std::string id = scenePlayerOf(name);
        EXPECT_TRUE(sceneRunUntil([&] { return delegate->heard(line("data", id, "hello from " + name)); }))
            << me << " never heard " << name;
    }
    sceneLeave(me + "-heard");
    for (const auto& name : others)
        sceneAwait(name + "-heard");
}

} // namespace

// ---- A hosted game.

TEST(LDMatchmakerHostedDevice, DISABLED_AnnHostsAndPlaysWithBob) {
    std::string me = sceneSignIn();
    ASSERT_FALSE(me.empty());
    std::string bob = scenePlayerOf("bob");
    auto made = make<LDMatchmakerViewController>(sceneRequest(2, 2));
    made->setHosted(true);
    Presented shown(made);
    ASSERT_TRUE(shown.body()->isHosted());
    shown.invite({bob}, hostedMessage);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(shown.slots(), (std::vector<std::string>{me + ":8", bob + ":2"}));
    sceneLeave("ann-invited");

    ASSERT_TRUE(shown.until([&] { return !shown.game->accepted.empty(); })) << "the game hears of the accept";
    EXPECT_EQ(shown.game->accepted, std::vector<std::string>{bob});
    EXPECT_EQ(shown.slots(), (std::vector<std::string>{me + ":8", bob + ":7"})) << "connecting";
    EXPECT_FALSE(shown.playEnabled());
    // The game has connected Bob to its own server.
    shown.screen->setHostedPlayerConnected(bob, true);
    EXPECT_EQ(shown.slots(), (std::vector<std::string>{me + ":8", bob + ":8"}));
    ASSERT_TRUE(shown.until([&] { return shown.playEnabled(); }));
    shown.play();
    ASSERT_TRUE(shown.until([&] { return !shown.game->lines.empty(); }));
    EXPECT_EQ(shown.game->lines, std::vector<std::string>{"players"});
    EXPECT_EQ(shown.game->players, (std::vector<std::string>{me, bob}));
    EXPECT_FALSE(shown.body()->match()) << "a hosted game gets no match";
    EXPECT_FALSE(shown.game->found);
    sceneLeave("ann-done");
    // Bob's side must not connect to this device meanwhile.
    sceneAwait("bob-done");
}

TEST(LDMatchmakerHostedDevice, DISABLED_BobJoinsTheHostedGame) {
    std::string me = sceneSignIn();
    ASSERT_FALSE(me.empty());
    std::string ann = scenePlayerOf("ann");
    Ref<LDInvite> invite = awaitInvite();
    ASSERT_TRUE(invite);
    EXPECT_TRUE(invite->isHosted());
    EXPECT_EQ(invite->inviter(), ann);
    EXPECT_EQ(invite->message(), hostedMessage);

    Presented shown(make<LDMatchmakerViewController>(invite));
    ASSERT_TRUE(shown.body()->isHosted());
    ASSERT_TRUE(shown.until([&] {
        return shown.body()->sentAccept() && !LDLocalPlayer::localPlayer()->acceptedInvite();
    })) << "the accept was answered";
    sceneAwait("ann-done");
    EXPECT_FALSE(shown.body()->match()) << "the hosted invitee makes no match";
    EXPECT_TRUE(shown.game->lines.empty()) << "a hosted invited screen does not finish by itself";
    sceneLeave("bob-done");
}

// ---- A running match handed to the screen.

TEST(LDMatchmakerAddPlayersDevice, DISABLED_AnnAddsCatToHerMatchWithBob) {
    std::string me = sceneSignIn();
    ASSERT_FALSE(me.empty());
    std::string bob = scenePlayerOf("bob");
    std::string cat = scenePlayerOf("cat");
    Ref<LDMatch> match = sceneFindMatch(sceneRequest(2, 2, 41));
    ASSERT_TRUE(match);
    auto first = std::make_shared<SceneMatchDelegate>();
    match->setDelegate(first);
    SCENE_UNTIL(match->playerIDs() == std::vector<std::string>{bob});

    auto made = make<LDMatchmakerViewController>(sceneRequest(3, 3));
    Presented shown(made, [&] { made->addPlayersToMatch(match); });
    ASSERT_TRUE(shown.until([&] { return shown.slots().size() == 3 && shown.slots()[1] == bob + ":8"; }))
        << "the match's players fill the first slots";
    EXPECT_EQ(shown.slots(), (std::vector<std::string>{me + ":8", bob + ":8", "-"})) << "both ready";
    shown.invite({cat}, joinMessage);
    if (HasFatalFailure())
        return;
    sceneLeave("ann-invited");

    ASSERT_TRUE(shown.until([&] { return shown.slots()[2] == cat + ":8"; })) << "cat joins";
    ASSERT_TRUE(shown.until([&] { return shown.playEnabled(); }));
    shown.play();
    ASSERT_TRUE(shown.until([&] { return !shown.game->lines.empty(); }));
    EXPECT_EQ(shown.game->lines, std::vector<std::string>{"match"});
    ASSERT_EQ(shown.game->found, match) << "the game gets its own match back";
    auto delegate = std::make_shared<SceneMatchDelegate>();
    match->setDelegate(delegate);
    auto players = match->playerIDs();
    std::sort(players.begin(), players.end());
    auto expected = std::vector<std::string>{bob, cat};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(players, expected);
    exchangeGreetings(match, delegate, {"bob", "cat"});
    match->disconnect();
}

TEST(LDMatchmakerAddPlayersDevice, DISABLED_BobPlaysOnAsCatJoins) {
    std::string me = sceneSignIn();
    ASSERT_FALSE(me.empty());
    std::string ann = scenePlayerOf("ann");
    std::string cat = scenePlayerOf("cat");
    Ref<LDMatch> match = sceneFindMatch(sceneRequest(2, 2, 41));
    ASSERT_TRUE(match);
    auto delegate = std::make_shared<SceneMatchDelegate>();
    match->setDelegate(delegate);
    // The game's own match: the joining player is connected to this member too.
    SCENE_UNTIL(delegate->heard(line("state", cat, "1")));
    exchangeGreetings(match, delegate, {"ann", "cat"});
    match->disconnect();
}

TEST(LDMatchmakerAddPlayersDevice, DISABLED_CatJoinsTheRunningMatch) {
    std::string me = sceneSignIn();
    ASSERT_FALSE(me.empty());
    std::string ann = scenePlayerOf("ann");
    std::string bob = scenePlayerOf("bob");
    Ref<LDInvite> invite = awaitInvite();
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->inviter(), ann);
    EXPECT_EQ(invite->message(), joinMessage);
    Presented shown(make<LDMatchmakerViewController>(invite));
    ASSERT_FALSE(shown.slots().empty());
    EXPECT_EQ(shown.slots()[0].substr(0, ann.size() + 1), ann + ":") << "the inviter's row is the inviter's";
    ASSERT_TRUE(shown.until([&] { return !shown.game->lines.empty(); })) << "the inviter's Play";
    EXPECT_EQ(shown.game->lines, std::vector<std::string>{"match"});
    Ref<LDMatch> match = shown.game->found;
    ASSERT_TRUE(match);
    auto delegate = std::make_shared<SceneMatchDelegate>();
    match->setDelegate(delegate);
    SCENE_UNTIL(match->playerIDs().size() == 2);
    exchangeGreetings(match, delegate, {"ann", "bob"});
    match->disconnect();
}

class LDMatchmakerHostedScene : public LDMatchServiceScene {
protected:
    /// Once the inviter's invitation is out, accepts it on the invitee's device with the device tool, as
    /// its user would; false when it never showed there.
    bool acceptOn(const std::string& name, const std::string& message) {
        if (!sceneWaitForFile(folder.path() / "shared" / "ann-invited", std::chrono::seconds(120)))
            return false;
        return !sceneAcceptWithTheDeviceTool(environment(name), "ann", message, std::chrono::seconds(60)).empty();
    }
};

TEST_F(LDMatchmakerHostedScene, AHostedGameHearsTheAcceptAndPlaysWithoutAPeerConnection) {
    addAccounts({"ann", "bob"});
    auto ann = start("LDMatchmakerHostedDevice", "DISABLED_AnnHostsAndPlaysWithBob", "ann");
    auto bob = start("LDMatchmakerHostedDevice", "DISABLED_BobJoinsTheHostedGame", "bob");
    EXPECT_TRUE(acceptOn("bob", hostedMessage)) << "no invitation reached bob";
    finish(*ann, "ann");
    finish(*bob, "bob");
}

TEST_F(LDMatchmakerHostedScene, ARunningMatchHandedToTheScreenTakesInAThirdPlayer) {
    addAccounts({"ann", "bob", "cat"});
    auto ann = start("LDMatchmakerAddPlayersDevice", "DISABLED_AnnAddsCatToHerMatchWithBob", "ann");
    auto bob = start("LDMatchmakerAddPlayersDevice", "DISABLED_BobPlaysOnAsCatJoins", "bob");
    auto cat = start("LDMatchmakerAddPlayersDevice", "DISABLED_CatJoinsTheRunningMatch", "cat");
    EXPECT_TRUE(acceptOn("cat", joinMessage)) << "no invitation reached cat";
    finish(*ann, "ann");
    finish(*bob, "bob");
    finish(*cat, "cat");
}
